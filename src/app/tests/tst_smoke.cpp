/*
 * Checks that the program file named by the VOCITOR_APP environment variable exists.
 */
#include <QProcess>
#include <QTest>

class SmokeTest : public QObject
{
    Q_OBJECT
private slots:
    void programBinaryExists() { QVERIFY(QFile::exists(qEnvironmentVariable("VOCITOR_APP"))); }
};

QTEST_GUILESS_MAIN(SmokeTest)
#include "tst_smoke.moc"
