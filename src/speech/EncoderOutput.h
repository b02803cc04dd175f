#pragma once
// Where an encoder writes: a temporary name beside the audio file asked for, with the same extension
// (encoders choose their format by it), which takes the audio file's name only once the encoder has
// written it. A file of that name stays as it was until then, whatever happens to the encoder or to the
// program.
//
// Before the encoder starts, the temporary's name is noted in the program folder; a run killed in the
// middle leaves the note behind, and a later run removes the temporary it names (removeLeftovers).

#include <QString>

namespace vocitor::speech {

class EncoderOutput
{
public:
    /// `target` is the audio file; `noteFolder` the program folder (ending with "/"), or empty for no note.
    EncoderOutput(const QString& target, const QString& noteFolder);
    /// Removes the temporary, unless it was committed, and the note.
    ~EncoderOutput();
    EncoderOutput(const EncoderOutput&) = delete;
    EncoderOutput& operator=(const EncoderOutput&) = delete;

    QString target() const { return m_target; }
    /// The name the encoder writes to: ".<name>.~vocitor-<process>-<n>~.<extension>" beside the target.
    QString temporary() const { return m_temporary; }

    /// Puts the encoder's file under the target's name in one step, replacing an older file. False, with
    /// errorString() in the system's words, when that fails; the older file is then untouched.
    bool commit();
    QString errorString() const { return m_error; }

    /// Removes the temporaries noted in `noteFolder` by runs that have ended, and their notes; returns how
    /// many temporaries were removed. Only names of the form above, made by the run that noted them, are
    /// ever removed.
    static int removeLeftovers(const QString& noteFolder);

private:
    QString m_target;
    QString m_temporary;
    QString m_note;
    QString m_error;
    bool m_committed = false;
};

} // namespace vocitor::speech
