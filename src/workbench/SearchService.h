#pragma once
// What scripts ask of the find/replace dialog: the state of its fields. The search controller provides it.

#include <QString>
#include <optional>

namespace vocitor::workbench {

class SearchService
{
public:
    virtual ~SearchService() = default;

    /// The dialog's fields as scripts read them (the find dialog's state string).
    virtual std::optional<QString> findDialogState() = 0;
};

} // namespace vocitor::workbench
