// Saving onto a full disk: every kind of file the program replaces (documents as plain text, .vok and RTF,
// the settings file, the search template library) keeps its old version when the new one does not fit,
// and the failure names the system's reason. The disk is a small tmpfs mounted for the test, filled up.

#include "app/TForm1.h"
#include "common/Prefs.h"
#include "common/PrefsFile.h"
#include "documents/ui/DocumentCommands.h"
#include "search/TemplateLibrary.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace vocitor;
using namespace vocitor::app;
using vocitor::documents::DocumentCommands;

using testing::readFile;
using testing::writeFile;
using Answers = testing::ScopedAnswers;

namespace {

constexpr char kNoSpace[] = "No space left on device";

/// A 256 KiB tmpfs on a temporary folder, unmounted again at the end of the scope. Mounting needs root;
/// `skipReason` says why it could not be done.
class SmallDisk
{
public:
    SmallDisk()
    {
        if (!m_folder.isValid()) {
            m_skipReason = QStringLiteral("no temporary folder");
            return;
        }
        if (::geteuid() != 0) {
            m_skipReason = QStringLiteral("mounting a small tmpfs needs root; run the test as root");
            return;
        }
        const QByteArray target = QFile::encodeName(m_folder.path());
        if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") != 0) {
            m_skipReason =
                QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted) ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    QString skipReason() const { return m_skipReason; }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    /// Fills every free byte with one file, so that the next write finds no room.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        // Smaller pieces, down to one byte, for a last page that is partly free.
        while (::write(fd, block.constData(), 1) > 0) {
        }
        ::close(fd);
        return full;
    }

    /// The names in the folder, apart from the filler.
    QStringList names() const
    {
        QStringList list = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        list.removeAll(QStringLiteral("filler"));
        return list;
    }

private:
    QTemporaryDir m_folder;
    QString m_skipReason;
    bool m_mounted = false;
};

/// 3.8 KB of an earlier version, as a user's file would be.
QByteArray oldContent()
{
    QByteArray bytes;
    while (bytes.size() < 3800)
        bytes += "An earlier version of the file, line " + QByteArray::number(bytes.size()) + "\r\n";
    return bytes;
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void saveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("document as text") << "book.txt";
        QTest::newRow("document as .vok") << "book.vok";
        QTest::newRow("document as RTF") << "book.rtf";
        QTest::newRow("settings") << "$.cfg";
        QTest::newRow("template library") << "search.lst";
    }
    void saveKeepsTheOldFile()
    {
        QFETCH(QString, name);
        SmallDisk disk;
        if (!disk.skipReason().isEmpty()) QSKIP(qPrintable(disk.skipReason()));
        const QString path = disk.filePath(name);
        writeFile(path, oldContent());
        QVERIFY(disk.fill());

        QString error;
        if (name == QLatin1String("$.cfg")) {
            common::PrefsFile file(path);
            common::Prefs prefs;
            prefs.NTS = 7;
            QVERIFY(!file.savePrefs(prefs, common::WindowShowState::Normal));
            error = file.lastError();
        } else if (name == QLatin1String("search.lst")) {
            QVERIFY(search::TemplateLibrary(path, common::Encoding::Utf8).save({"*кот*=кошка"}, &error) ==
                    false);
        } else {
            // Through the window, as a user saves: the message, and the tab still marked unsaved.
            QTemporaryDir home;
            TForm1 form(home.path() + u'/');
            common::Prefs prefs;
            new DocumentCommands(form, prefs);
            Answers answers;
            form.activateTab(0);
            form.workspace().FNames[1] = path;
            form.PageControl1Change();
            form.editor(1)->setPlainText(
                QStringLiteral("A short new version of seventy-three characters, saved on a full disk."));
            QVERIFY(!form.workbench().documents->ASaveExecute());
            const QStringList messages = answers.texts("message");
            QCOMPARE(messages.size(), 1);
            error = messages[0];
            QVERIFY(form.activeModified());
        }
        QVERIFY2(error.contains(QLatin1String(kNoSpace)), qPrintable(error));
        QCOMPARE(readFile(path), oldContent());
        QCOMPARE(disk.names(), QStringList{name}); // no temporary file left behind
    }
};

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
