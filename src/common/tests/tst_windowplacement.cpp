/*
 * Checks PlacementRecord and WindowPlacement. PlacementRecord turns a window's place to and from
 * the text "left top width height", kept under the "Form" section of a PrefsFile, and
 * WindowPlacement applies it to a widget. Parsing fills missing or bad parts from defaults and
 * resets positions that lie too far off the screen. fitOnScreens then pulls a frame onto the
 * available screen areas, and a window with nothing stored is centred on its owner. store compares
 * a place with the text remembered at load or at the last save, and writes only when the two
 * differ and the file allows saving.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "common/PlacementRecord.h"
#include "common/ui/WindowPlacement.h"

using namespace vocitor::common;

namespace {

// Gives an empty array when the file cannot be opened, as when nothing has been written yet.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("expected");
        // The screen is 1920 by 1080.
        QTest::newRow("all four") << "10 20 300 200" << QRect(10, 20, 300, 200);
        QTest::newRow("empty") << "" << QRect(0, 0, 400, 400);
        QTest::newRow("size missing") << "10 20" << QRect(10, 20, 400, 400);
        QTest::newRow("words") << "a b c d" << QRect(0, 0, 400, 400);
        QTest::newRow("one part a word") << "10 20 wide 200" << QRect(10, 20, 400, 200);
        // The empty part between two spaces is skipped rather than read as a bad number.
        QTest::newRow("doubled space") << "10  20 300 200" << QRect(10, 20, 300, 200);
        QTest::newRow("extra part ignored") << "10 20 300 200 9" << QRect(10, 20, 300, 200);
        QTest::newRow("left at minus the screen width") << "-1920 5 300 200" << QRect(-1920, 5, 300, 200);
        // A left outside minus to plus the screen width, or a top outside minus to plus the screen
        // height, is reset to 0 while the other parts stay.
        QTest::newRow("left below minus the screen width") << "-1921 5 300 200" << QRect(0, 5, 300, 200);
        QTest::newRow("left at the screen width") << "1920 5 300 200" << QRect(1920, 5, 300, 200);
        QTest::newRow("left beyond the screen width") << "1921 5 300 200" << QRect(0, 5, 300, 200);
        QTest::newRow("top beyond the screen height") << "5 1081 300 200" << QRect(5, 0, 300, 200);
        QTest::newRow("top below minus the screen height") << "5 -1081 300 200" << QRect(5, 0, 300, 200);
        QTest::newRow("top within the width but not the height") << "5 1500 300 200" << QRect(5, 0, 300, 200);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QRect, expected);
        QCOMPARE(PlacementRecord::parse(text, QSize(1920, 1080)), expected);
    }

    void fitOnScreens_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        // Two screens side by side: 1920x1050 available (a panel below), and 1280x1024 to its right.
        QTest::newRow("on the first screen: kept") << QRect(100, 50, 745, 560) << QRect(100, 50, 745, 560);
        QTest::newRow("on the second screen: kept")
            << QRect(2000, 100, 800, 600) << QRect(2000, 100, 800, 600);
        // A frame larger than a screen is cut to that screen's available area.
        QTest::newRow("huge: cut to the screen") << QRect(0, 0, 30000, 30000) << QRect(0, 0, 1920, 1050);
        QTest::newRow("huge where the second screen is")
            << QRect(2100, 0, 30000, 30000) << QRect(1920, 0, 1280, 1024);
        // Past every screen to the right, the frame's right edge is put on the second screen's at
        // 3200: 3200 - 700 = 2500.
        QTest::newRow("beyond every screen to the right")
            << QRect(9000, 200, 700, 500) << QRect(2500, 200, 700, 500);
        QTest::newRow("above every screen") << QRect(300, -900, 700, 500) << QRect(300, 0, 700, 500);
        QTest::newRow("left of every screen") << QRect(-5000, 300, 700, 500) << QRect(0, 300, 700, 500);
        // The bottom edge 800 + 500 = 1300 is below the available 1050, so the frame moves up to
        // 1050 - 500 = 550.
        QTest::newRow("hanging over the bottom panel")
            << QRect(100, 800, 700, 500) << QRect(100, 550, 700, 500);
        // The frame spans 1800..2600, mostly on the second screen, so it moves onto that screen's
        // left edge at 1920.
        QTest::newRow("mostly on the second screen")
            << QRect(1800, 100, 800, 600) << QRect(1920, 100, 800, 600);
        // A zero or negative size is replaced by the minimum size passed in.
        QTest::newRow("no size: the smallest window") << QRect(10, 10, 0, -5) << QRect(10, 10, 200, 150);
    }
    void fitOnScreens()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        const QList<QRect> screens{QRect(0, 0, 1920, 1050), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(PlacementRecord::fitOnScreens(frame, screens, QSize(200, 150)), expected);
    }

    void centredOn()
    {
        // Each offset is half the spare room: 100 + (1000 - 686) / 2 = 257 and 100 + (800 - 360) /
        // 2 = 320.
        QCOMPARE(PlacementRecord::centredOn(QSize(686, 360), QRect(100, 100, 1000, 800)),
                 QRect(257, 320, 686, 360));
        // Larger than the window it is centred on: reaches beyond it on both sides.
        QCOMPARE(PlacementRecord::centredOn(QSize(400, 400), QRect(0, 0, 200, 200)),
                 QRect(-100, -100, 400, 400));
    }

    void compose()
    {
        QCOMPARE(PlacementRecord::compose(QRect(-5, 7, 686, 512)), QStringLiteral("-5 7 686 512"));
    }

    void defaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("bookmarks") << "BmkWndOptions"
                                   << "0 0 686 512";
        QTest::newRow("find and replace") << "FRWndOptions"
                                          << "0 0 686 360";
        QTest::newRow("phonetic alphabet") << "PHWndOptions"
                                           << "0 0 686 454";
        QTest::newRow("multilingual markup") << "BilWndOptions"
                                             << "0 0 382 348";
        // MiniReportWndOptions1 has a default of its own, the same as the bookmarks window. A key
        // without one gets 0 0 400 400.
        QTest::newRow("report 1 is not the rules debugger") << "MiniReportWndOptions1"
                                                            << "0 0 686 512";
        QTest::newRow("unknown") << "OtherWndOptions"
                                 << "0 0 400 400";
    }
    void defaults()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(PlacementRecord::defaultFor(key), text);
    }

    void storeOnlyWhenChanged()
    {
        QTemporaryDir dir;
        PrefsFile file(dir.filePath(QStringLiteral("$.cfg")));
        PlacementRecord record(QStringLiteral("FRWndOptions"));
        // With no file yet, load gives the key's default and remembers that text.
        QCOMPARE(record.load(file.read(), QSize(1920, 1080)), QRect(0, 0, 686, 360));
        QCOMPARE(record.remembered(), QStringLiteral("0 0 686 360"));

        // The default place equals the remembered text, so nothing is written and the file is
        // never created.
        QCOMPARE(record.store(file, QRect(0, 0, 686, 360)), PlacementRecord::Stored::Unchanged);
        QVERIFY(!QFileInfo::exists(file.path())); // nothing was written

        QCOMPARE(record.store(file, QRect(30, 40, 600, 300)), PlacementRecord::Stored::Saved);
        QCOMPARE(file.read().value(u"Form", u"FRWndOptions"), QStringLiteral("30 40 600 300"));
        const QByteArray written = readAll(file.path());
        // A successful save updates the remembered text, so storing the same place again leaves
        // the file's bytes untouched.
        QCOMPARE(record.store(file, QRect(30, 40, 600, 300)), PlacementRecord::Stored::Unchanged);
        QCOMPARE(readAll(file.path()), written);

        // While the settings may not be written the new place is not taken as stored.
        file.setSaveOnExit(false);
        QCOMPARE(record.store(file, QRect(1, 2, 3, 4)), PlacementRecord::Stored::Refused);
        QCOMPARE(record.remembered(), QStringLiteral("30 40 600 300"));
        file.setSaveOnExit(true);
        // The refusal left the remembered text alone, so the same place counts as a change once
        // saving is allowed.
        QCOMPARE(record.store(file, QRect(1, 2, 3, 4)), PlacementRecord::Stored::Saved);
    }

    void correctedPlaceIsStoredOnce()
    {
        // The text as read is remembered, so a corrected place counts as a change.
        QTemporaryDir dir;
        PrefsFile file(dir.filePath(QStringLiteral("$.cfg")));
        QVERIFY(file.writeValue(u"Form", u"BmkWndOptions", QStringLiteral("9000 0 500 400")));
        PlacementRecord record(QStringLiteral("BmkWndOptions"));
        const QRect placed = record.load(file.read(), QSize(1920, 1080));
        // Left 9000 exceeds the screen width 1920, so parsing resets it to 0.
        QCOMPARE(placed, QRect(0, 0, 500, 400));
        QCOMPARE(record.store(file, placed), PlacementRecord::Stored::Saved);
        // The save made the corrected text the remembered one, so the next store finds no change.
        QCOMPARE(record.store(file, placed), PlacementRecord::Stored::Unchanged);
    }

    void windowsComeOnScreen_data()
    {
        QTest::addColumn<QString>("stored"); // empty: nothing stored
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QSize>("size");
        QTest::newRow("nothing stored: centred on its owner") << QString() << true << QSize(686, 360);
        QTest::newRow("left of the screen") << "-750 -550 686 360" << false << QSize(686, 360);
        // The size is not compared, because it is cut to a screen area that differs from machine
        // to machine.
        QTest::newRow("larger than the screen") << "10 10 30000 30000" << false << QSize();
    }
    void windowsComeOnScreen()
    {
        QFETCH(QString, stored);
        QFETCH(bool, centred);
        QFETCH(QSize, size);
        // The test uses the first real screen's area. An invalid area fails the test instead of
        // letting it check nothing.
        const QRect area = WindowPlacement::screenAreas().value(0);
        QVERIFY(area.isValid());
        QTemporaryDir dir;
        PrefsFile file(dir.filePath(QStringLiteral("$.cfg")));
        if (!stored.isEmpty()) QVERIFY(file.writeValue(u"Form", u"FRWndOptions", stored));
        QWidget owner;
        owner.setGeometry(area.left() + 60, area.top() + 40, 700, 500);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Qt::Window makes the child its own top-level window while it keeps the owner as parent.
        QWidget window(&owner, Qt::Window);
        WindowPlacement placement(&window, QStringLiteral("FRWndOptions"), &file);
        placement.load();

        const QRect placed(window.pos(), window.size());
        QVERIFY2(area.contains(placed), qPrintable(PlacementRecord::compose(placed)));
        if (size.isValid()) QCOMPARE(window.size(), size);
        if (centred) {
            // The two-pixel allowance covers rounding when odd differences are halved.
            QVERIFY2((placed.center() - owner.frameGeometry().center()).manhattanLength() <= 2,
                     qPrintable(PlacementRecord::compose(placed)));
            // Placed by the program: nothing is written until the user moves it.
            QCOMPARE(placement.store(), PlacementRecord::Stored::Unchanged);
            QVERIFY(!QFileInfo::exists(file.path()));
        }
    }

    void widgetFollowsTheStoredPlace()
    {
        QTemporaryDir dir;
        PrefsFile file(dir.filePath(QStringLiteral("$.cfg")));
        QVERIFY(file.writeValue(u"Form", u"BilWndOptions", QStringLiteral("10 20 300 200")));
        QWidget window;
        QWidget list(&window);
        WindowPlacement placement(&window, QStringLiteral("BilWndOptions"), &file);
        // Each Enter event on the list makes placement store the window's place and emit
        // placementStored with the result.
        placement.storeOnEnter(&list);
        QSignalSpy stored(&placement, &WindowPlacement::placementStored);

        placement.load();
        QCOMPARE(window.pos(), QPoint(10, 20));
        QCOMPARE(window.size(), QSize(300, 200));

        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&list, &enter);
        QCOMPARE(stored.size(), 1);
        // The place just loaded matches the remembered text, so the first store changes nothing.
        QCOMPARE(stored.at(0).at(0).value<PlacementRecord::Stored>(), PlacementRecord::Stored::Unchanged);

        window.move(50, 60); // moved while the mouse is elsewhere: not stored yet
        QCOMPARE(file.read().value(u"Form", u"BilWndOptions"), QStringLiteral("10 20 300 200"));
        QCoreApplication::sendEvent(&list, &enter);
        QCOMPARE(stored.at(1).at(0).value<PlacementRecord::Stored>(), PlacementRecord::Stored::Saved);
        QCOMPARE(file.read().value(u"Form", u"BilWndOptions"), QStringLiteral("50 60 300 200"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(WindowPlacementTest)
#include "tst_windowplacement.moc"
