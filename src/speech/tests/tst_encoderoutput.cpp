// The encoder's own name beside the audio file: an older file stays until the new one is complete, what an
// encoder leaves behind goes, and a later run removes the temporaries of a run that was killed, never a
// file of the user's.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "speech/EncoderOutput.h"
#include "support/TestSupport.h"

using namespace vocitor::speech;
using vocitor::testing::readFile;
using vocitor::testing::writeFile;

namespace {

/// The files of a folder, hidden ones too, in code-point order.
QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

/// The number of a process that has ended.
qint64 endedProcess()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

} // namespace

class EncoderOutputTest : public QObject
{
    Q_OBJECT
private slots:
    void temporaryLiesBesideTheTargetWithItsExtension_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("mp3") << "book.mp3"
                             << "^\\.book\\.~vocitor-%1-\\d+~\\.mp3$";
        QTest::newRow("dots and blanks") << "my .book. 1.mp4"
                                         << "^\\.my \\.book\\. 1\\.~vocitor-%1-\\d+~\\.mp4$";
        QTest::newRow("no extension") << "book"
                                      << "^\\.book\\.~vocitor-%1-\\d+~$";
        QTest::newRow("a name near the limit")
            << QString(120, QChar(0x0416)) + QStringLiteral(".ogg") // 240 bytes in UTF-8
            << "^\\.\\x{0416}+\\.~vocitor-%1-\\d+~\\.ogg$";
    }
    void temporaryLiesBesideTheTargetWithItsExtension()
    {
        QFETCH(QString, target);
        QFETCH(QString, pattern);
        QTemporaryDir dir;
        const EncoderOutput output(dir.filePath(target), QString());
        const QFileInfo temporary(output.temporary());
        QCOMPARE(temporary.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        const QRegularExpression form(pattern.arg(QCoreApplication::applicationPid()));
        QVERIFY2(form.match(temporary.fileName()).hasMatch(), qPrintable(temporary.fileName()));
        QVERIFY(temporary.fileName().toUtf8().size() <= 255);
        // Two outputs of one target never share a temporary.
        const EncoderOutput second(dir.filePath(target), QString());
        QVERIFY(second.temporary() != output.temporary());
    }

    void theTargetChangesOnlyOnCommit()
    {
        QTemporaryDir home;
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("book.mp3"));
        writeFile(target, "the older recording");
        {
            EncoderOutput output(target, home.path() + u'/');
            writeFile(output.temporary(), "half of a new one");
            QCOMPARE(entries(home.path()).size(), 1); // the note
            // Abandoned: the older file is as it was and nothing else is left.
        }
        QCOMPARE(readFile(target), QByteArray("the older recording"));
        QCOMPARE(entries(dir.path()), QStringList{"book.mp3"});
        QCOMPARE(entries(home.path()), QStringList());
        {
            EncoderOutput output(target, home.path() + u'/');
            writeFile(output.temporary(), "the new recording");
            QVERIFY2(output.commit(), qPrintable(output.errorString()));
        }
        QCOMPARE(readFile(target), QByteArray("the new recording"));
        QCOMPARE(entries(dir.path()), QStringList{"book.mp3"});
        QCOMPARE(entries(home.path()), QStringList());
    }

    void aFailedCommitNamesTheReason()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("book.mp3"));
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inside"))); // a full folder of the target's name
        EncoderOutput output(target, QString());
        writeFile(output.temporary(), "new");
        QVERIFY(!output.commit());
        QCOMPARE(output.errorString(), QStringLiteral("Is a directory"));
        QVERIFY(QFileInfo(target + QStringLiteral("/inside")).isDir());
    }

    void leftoversOfAKilledRunGo()
    {
        QTemporaryDir home;
        QTemporaryDir dir;
        const QString notes = home.path() + u'/';
        const qint64 dead = endedProcess();
        const QString own = QString::number(QCoreApplication::applicationPid());
        const QString mine = dir.filePath(QStringLiteral(".book.~vocitor-%1-3~.mp3").arg(dead));
        writeFile(mine, "a truncated mp3");
        writeFile(notes + QStringLiteral("~encoder-%1-3~.lst").arg(dead), mine.toUtf8());
        // A note that names a file of another form, or one of another run, removes nothing.
        const QString users = dir.filePath(QStringLiteral("book.mp3"));
        writeFile(users, "the user's recording");
        writeFile(notes + QStringLiteral("~encoder-%1-4~.lst").arg(dead), users.toUtf8());
        const QString others = dir.filePath(QStringLiteral(".book.~vocitor-1-5~.mp3"));
        writeFile(others, "someone else's");
        writeFile(notes + QStringLiteral("~encoder-%1-5~.lst").arg(dead), others.toUtf8());
        // A run still going keeps its temporary and its note.
        const QString running = dir.filePath(QStringLiteral(".book.~vocitor-%1-6~.mp3").arg(own));
        writeFile(running, "being written");
        writeFile(notes + QStringLiteral("~encoder-%1-6~.lst").arg(own), running.toUtf8());

        QCOMPARE(EncoderOutput::removeLeftovers(notes), 1);
        QStringList left{QStringLiteral(".book.~vocitor-%1-6~.mp3").arg(own), ".book.~vocitor-1-5~.mp3",
                         "book.mp3"};
        left.sort();
        QCOMPARE(entries(dir.path()), left);
        QCOMPARE(readFile(users), QByteArray("the user's recording"));
        QCOMPARE(entries(home.path()), QStringList{QStringLiteral("~encoder-%1-6~.lst").arg(own)});
    }
};

QTEST_GUILESS_MAIN(EncoderOutputTest)
#include "tst_encoderoutput.moc"
