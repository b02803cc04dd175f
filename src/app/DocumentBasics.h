#pragma once
// Plain-text opening and saving of tab documents: the byte-order mark decides, else strictly valid
// UTF-8, else ANSI. Saving keeps the encoding the document was read in and never destroys the old file.

#include <QObject>
#include <array>

#include "common/TextCodec.h"

namespace vocitor::app {

class TForm1;

class DocumentBasics : public QObject
{
    Q_OBJECT
public:
    explicit DocumentBasics(TForm1& form);

    /// Reads `path` into the tab at `index` (0-based). A file that cannot be read leaves the tab unchanged.
    bool openInto(int index, const QString& path);
    /// Saves the active tab to its file, asking for a name when it has none. False when cancelled or failed.
    bool saveActive();

    common::Encoding defaultEncoding = common::Encoding::Utf16LE;

private:
    bool writeTab(int number, const QString& path);

    TForm1& m_form;
    std::array<common::Encoding, 17> m_encodings{};
    std::array<bool, 17> m_marks{};
};

} // namespace vocitor::app
