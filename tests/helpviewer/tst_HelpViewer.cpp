/*
 * Tests the help viewer in three layers: pure functions of HelpPages and HelpNames driven by data
 * tables, the settings class CRegistry reading and writing its plist file, and a live HelpViewer
 * window with web panes. Each test that touches files builds a HelpViewerRig, whose folder holds
 * the help pages and the settings file that the helpers below seed and read back. The last test
 * checks the sources and the shipped manual rather than the viewer.
 */
#include <QtTest>

#include <QApplication>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSettings>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebPage>
#include <QWebView>

#include "CLanguageCodeTable.h"
#include "CPlistSettingsFormat.h"
#include "CRegistry.h"
#include "FileTestSupport.h"
#include "HelpNames.h"
#include "HelpPages.h"
#include "HelpViewer.h"
#include "HelpViewerRig.h"

// Lets QTest data columns and QFETCH hold these two types.
Q_DECLARE_METATYPE(HelpPages::LinkRoute)
Q_DECLARE_METATYPE(HelpPages::PageRequest)

namespace {

using HelpPages::PageRequest;

// Waits for the pane's running load to end.
bool helpViewerLoaded(QWebView* view, QSignalSpy& finished)
{
    Q_UNUSED(view);
    // A count above zero covers a load that ended before the wait began; otherwise this waits up
    // to 10 s.
    return finished.count() > 0 || finished.wait(10000);
}

void helpViewerSeed(const QString& name, const QVariant& value)
{
    // Writes straight into the settings file the viewer reads, under the position group, so a test
    // can stage a stored place; the settings object writes its change out when it goes at the end
    // of the call.
    QSettings settings(CRegistry::SettingsFilePath(), CPlistSettingsFormat::Format());
    settings.setValue(CRegistry::APPREG_KEY_POSITION + QLatin1Char('/') + name, value);
}

QVariant helpViewerStored(const QString& name)
{
    // A fresh settings object, so the value is what the file holds after the viewer has written
    // it.
    QSettings settings(CRegistry::SettingsFilePath(), CPlistSettingsFormat::Format());
    return settings.value(CRegistry::APPREG_KEY_POSITION + QLatin1Char('/') + name);
}

} // namespace

class tst_HelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        HelpViewerRig::usePrivateRuntimeFolder();
    }

    void resolvePage_data()
    {
        // Texts as given ("%h" the help folder, "%p" the program folder) and the
        // file expected (relative to the program folder), empty for not found.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("exact path") << "%hen-US/index.htm" << "Help/en-US/index.htm" << "";
        QTest::newRow("file url") << "file://%hen-US/index.htm" << "Help/en-US/index.htm" << "";
        QTest::newRow("FILE url in capitals") << "FILE://%hen-US/index.htm" << "Help/en-US/index.htm" << "";
        // Below the help folder each part matches without regard to case, and the result uses the
        // names on disk.
        QTest::newRow("upper-cased below Help") << "%hEN-US/_RESOURCE/HTML/OPTION.HTM"
                                                << "Help/en-US/_RESOURCE/html/Option.htm" << "";
        QTest::newRow("upper-cased file url") << "FILE://%hEN-US/INDEX.HTM" << "Help/en-US/index.htm" << "";
        // Outside the help folder only an exact name resolves, so "OUTSIDE.HTM" is not found while
        // "outside.htm" is.
        QTest::newRow("outside Help is exact only") << "%pOUTSIDE.HTM" << "" << "";
        QTest::newRow("outside Help exact") << "%poutside.htm" << "outside.htm" << "";
        // Leaving the help folder with ".." loses the case-insensitive match, so this is not
        // found.
        QTest::newRow("dot-dot out of Help, upper-cased") << "%hEN-US/../../OUTSIDE.HTM" << "" << "";
        QTest::newRow("names differing in case: exact") << "%hen-US/page.htm" << "Help/en-US/page.htm" << "";
        // With both page.htm and Page.htm on disk, an exact name picks itself and an upper-cased
        // one is expected to give Page.htm.
        QTest::newRow("names differing in case: first in order")
            << "%hEN-US/PAGE.HTM" << "Help/en-US/Page.htm" << "";
        QTest::newRow("folder") << "%hEN-US/_RESOURCE" << "Help/en-US/_RESOURCE" << "";
        // Only the file part is matched against real names; the fragment keeps its case, so "#SEC"
        // stays "#SEC".
        QTest::newRow("section") << "%hEN-US/INDEX.HTM#SEC" << "Help/en-US/index.htm" << "#SEC";
        QTest::newRow("query") << "%hen-US/index.htm?q=1" << "Help/en-US/index.htm" << "?q=1";
        QTest::newRow("missing") << "%hEN-US/NOPE.HTM" << "" << "";
        QTest::newRow("missing with section") << "%hEN-US/NOPE.HTM#A" << "" << "";
    }
    void resolvePage()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QString, suffix);
        HelpViewerRig rig;
        for (const char* file : { "Help/en-US/index.htm", "Help/en-US/_RESOURCE/html/Option.htm",
                                  "Help/en-US/page.htm", "Help/en-US/Page.htm", "outside.htm" })
            QVERIFY(rig.write(QString::fromLatin1(file)));
        // The help folder replaces "%h" as it is, so it is expected to end in a slash, while "%p"
        // gets one added.
        text.replace(QLatin1String("%h"), rig.helpFolder()).replace(QLatin1String("%p"), rig.programFolder() + '/');

        const HelpPages::PageTarget target = HelpPages::ResolvePage(text, rig.helpFolder());
        // A not-found row checks only the flag.
        QCOMPARE(target.found, !expected.isEmpty());
        if (expected.isEmpty())
            return;
        QCOMPARE(target.url.toLocalFile(), rig.path(expected));
        // The suffix is rebuilt from the URL's query and fragment, so "INDEX.HTM#SEC" gives "#SEC"
        // and "index.htm?q=1" gives "?q=1".
        QString tail;
        if (target.url.hasQuery())
            tail += '?' + target.url.query();
        if (target.url.hasFragment())
            tail += '#' + target.url.fragment();
        QCOMPARE(tail, suffix);
    }

    void launchRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<PageRequest>>("expected");
        // Expected requests carry the prefix "B/", passed as the second argument below, followed
        // by the value in upper case: "/INDEX=en-US/index.htm" gives Index with
        // "B/EN-US/INDEX.HTM".
        const auto index = [](const char* page) { return PageRequest{ PageRequest::Index, "B/" + QString(page) }; };
        const auto contents = [](const char* page) {
            return PageRequest{ PageRequest::Contents, "B/" + QString(page) };
        };
        QTest::newRow("both") << QStringList{ "/INDEX=en-US/index.htm", "/CONTENTS=en-US/x.htm" }
                              << QList<PageRequest>{ index("EN-US/INDEX.HTM"), contents("EN-US/X.HTM") };
        // An empty value makes no request.
        QTest::newRow("keywords alone") << QStringList{ "/INDEX=", "/CONTENTS=" } << QList<PageRequest>{};
        // A keyword counts only at the very start of an argument, not after text or a leading
        // space.
        QTest::newRow("keyword not at the start") << QStringList{ "x/INDEX=a.htm", " /CONTENTS=a.htm" }
                                                  << QList<PageRequest>{};
        QTest::newRow("unknown argument") << QStringList{ "foo", "" } << QList<PageRequest>{};
        // Keywords match in any case; the quotes around a value go and its inner space stays.
        QTest::newRow("lower-case keyword, quoted value")
            << QStringList{ "/contents=\"ja-JP/a b.htm\"" } << QList<PageRequest>{ contents("JA-JP/A B.HTM") };
        // Repeated keywords each give a request, in the order given.
        QTest::newRow("two contents in order") << QStringList{ "/CONTENTS=a.htm", "/CONTENTS=b.htm" }
                                               << QList<PageRequest>{ contents("A.HTM"), contents("B.HTM") };
    }
    void launchRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<PageRequest>, expected);
        QCOMPARE(HelpPages::LaunchRequests(arguments, QStringLiteral("B/")), expected);
    }

    void routeLink_data()
    {
        QTest::addColumn<bool>("indexPane");
        QTest::addColumn<QString>("link");
        QTest::addColumn<HelpPages::LinkRoute>("expected");
        using R = HelpPages::LinkRoute;
        // From the index pane every link, web links too, opens in the contents pane; from the
        // contents pane only http, https and mailto, in any case, go to the desktop, while ftp
        // stays in the pane.
        QTest::newRow("index: web link") << true << "http://example.invalid/" << R::ContentsPane;
        QTest::newRow("index: page") << true << "file:///h/a.htm" << R::ContentsPane;
        QTest::newRow("contents: page") << false << "file:///h/a.htm" << R::ContentsPane;
        QTest::newRow("contents: http") << false << "http://example.invalid/" << R::Desktop;
        QTest::newRow("contents: HTTP") << false << "HTTP://EXAMPLE.INVALID/" << R::Desktop;
        QTest::newRow("contents: https") << false << "HtTpS://example.invalid/" << R::Desktop;
        QTest::newRow("contents: mailto") << false << "MAILTO:ops@example.invalid" << R::Desktop;
        QTest::newRow("contents: ftp") << false << "ftp://example.invalid/" << R::ContentsPane;
    }
    void routeLink()
    {
        QFETCH(bool, indexPane);
        QFETCH(QString, link);
        QFETCH(HelpPages::LinkRoute, expected);
        QCOMPARE(HelpPages::RouteLink(indexPane, QUrl(link)), expected);
    }

    void languageFolderByCountry_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("folder");
        // The folder follows language and country together: French in Canada, Chinese in Taiwan
        // and German fall back to en-US.
        QTest::newRow("France") << "fr_FR" << "fr-FR/";
        QTest::newRow("Canada, French") << "fr_CA" << "en-US/";
        QTest::newRow("Japan") << "ja_JP" << "ja-JP/";
        QTest::newRow("China") << "zh_CN" << "zh-CN/";
        QTest::newRow("Taiwan") << "zh_TW" << "en-US/";
        QTest::newRow("Germany") << "de_DE" << "en-US/";
    }
    void languageFolderByCountry()
    {
        QFETCH(QString, locale);
        QFETCH(QString, folder);
        QCOMPARE(HelpNames::LanguageFolder(CLanguageCodeTable::LanguageCodeForLocale(QLocale(locale))), folder);
    }

    void firstShowFrame_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<bool>("positionValid");
        QTest::addColumn<bool>("sizeValid");
        QTest::addColumn<QRect>("expected");
        const QRect hd(0, 0, 1920, 1080);
        // With nothing stored, the default 640 x 480 is centred on 1920 x 1080: x = (1920 - 640) /
        // 2 = 640, y = (1080 - 480) / 2 = 300.
        QTest::newRow("nothing stored: centred") << hd << QRect() << false << false << QRect(640, 300, 640, 480);
        QTest::newRow("stored place and size") << hd << QRect(100, 50, 800, 600) << true << true
                                               << QRect(100, 50, 800, 600);
        // A width above the desktop's is cut to 1920.
        QTest::newRow("too wide") << hd << QRect(0, 0, 5000, 600) << true << true << QRect(0, 0, 1920, 600);
        // A window wholly off the left edge (-3000 + 800 is below 0) moves to x = 0, while one
        // partly on screen at -100 keeps its place.
        QTest::newRow("far left") << hd << QRect(-3000, 10, 800, 600) << true << true << QRect(0, 10, 800, 600);
        QTest::newRow("partly left stays") << hd << QRect(-100, 10, 800, 600) << true << true
                                           << QRect(-100, 10, 800, 600);
        // A top above the desktop moves to 0, and one below is pulled up until its bottom meets
        // the desktop's: 1080 - 480 = 600.
        QTest::newRow("above") << hd << QRect(10, -50, 800, 600) << true << true << QRect(10, 0, 800, 600);
        QTest::newRow("below") << hd << QRect(10, 5000, 800, 480) << true << true << QRect(10, 600, 800, 480);
        // With only a size stored, the position is that of the centred default 640 x 480, (640,
        // 300), not of the stored 800 x 600 centred, which would be (560, 240).
        QTest::newRow("size only: centred on the old size") << hd << QRect(0, 0, 800, 600) << false << true
                                                            << QRect(640, 300, 800, 600);
    }
    void firstShowFrame()
    {
        QFETCH(QRect, desktop);
        QFETCH(QRect, stored);
        QFETCH(bool, positionValid);
        QFETCH(bool, sizeValid);
        QFETCH(QRect, expected);
        HelpPages::StoredGeometry values;
        values.x = stored.x();
        values.y = stored.y();
        values.width = stored.width();
        values.height = stored.height();
        values.positionValid = positionValid;
        values.sizeValid = sizeValid;
        // The default size is 640 x 480, and the same rectangle is given for both desktop areas.
        QCOMPARE(HelpPages::FirstShowFrame(QSize(640, 480), desktop, desktop, values), expected);
    }

    void registryRead_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QRect>("values");
        QTest::addColumn<bool>("positionValid");
        QTest::addColumn<bool>("sizeValid");
        // Values not stored read as 0; X alone leaves the position invalid, and without X the
        // stored Y is not taken either.
        QTest::newRow("no file") << QVariantMap() << QRect(0, 0, 0, 0) << false << false;
        QTest::newRow("only MainX") << QVariantMap{ { "MainX", 40 } } << QRect(40, 0, 0, 0) << false << false;
        QTest::newRow("MainY without MainX") << QVariantMap{ { "MainY", 40 } } << QRect(0, 0, 0, 0) << false << false;
        // A width that is not a number reads as 0 while the stored height still makes the size
        // valid.
        QTest::newRow("width not a number") << QVariantMap{ { "MainWidth", "abc" }, { "MainHeight", 300 } }
                                            << QRect(0, 0, 0, 300) << false << true;
        // Negative coordinates still make a valid position.
        QTest::newRow("negative position") << QVariantMap{ { "MainX", -1500 }, { "MainY", -20 } }
                                           << QRect(-1500, -20, 0, 0) << true << false;
    }
    void registryRead()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QRect, values);
        QFETCH(bool, positionValid);
        QFETCH(bool, sizeValid);
        HelpViewerRig rig;
        // Every value is seeded into the file before CRegistry reads it.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            helpViewerSeed(it.key(), it.value());
        CRegistry registry;
        registry.Read();
        QCOMPARE(QRect(registry.m_MainX, registry.m_MainY, registry.m_MainWidth, registry.m_MainHeight), values);
        QCOMPARE(registry.m_PositionValid, positionValid);
        QCOMPARE(registry.m_SizeValid, sizeValid);
    }

    void registryWritesAndReadsBack()
    {
        HelpViewerRig rig;
        CRegistry written;
        // A negative X must survive the write and the read.
        written.m_MainX = -300;
        written.m_MainY = 20;
        written.m_MainWidth = 700;
        written.m_MainHeight = 500;
        written.Write();
        CRegistry read;
        read.Read();
        QCOMPARE(QRect(read.m_MainX, read.m_MainY, read.m_MainWidth, read.m_MainHeight), QRect(-300, 20, 700, 500));
        QVERIFY(read.m_PositionValid);
        QVERIFY(read.m_SizeValid);
        // The write creates the settings file under its fixed name in the rig's program folder.
        QVERIFY(QFile::exists(rig.path(QStringLiteral("Lumivox 5 Help.plist"))));
    }

    void registryWritesTruthAsText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");
        // Truth values are stored as the text "True" or "False"; text that spells false in any
        // case is stored as "False", other text as given.
        QTest::newRow("true") << QVariant(true) << QVariant("True");
        QTest::newRow("false text, any case") << QVariant("fAlSe") << QVariant("False");
        QTest::newRow("other text") << QVariant("other") << QVariant("other");
    }
    void registryWritesTruthAsText()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        HelpViewerRig rig;
        CRegistry registry;
        // The test expects false from WriteSettings for every row, then reads the raw file value,
        // which must be a string and not a bool.
        QVERIFY(!registry.WriteSettings(CRegistry::APPREG_KEY_POSITION, QStringLiteral("Flag"), value));
        const QVariant read = helpViewerStored(QStringLiteral("Flag"));
        QCOMPARE(read.userType(), int(QMetaType::QString));
        QCOMPARE(read.toString(), stored.toString());
    }

    // Rows come from AddSettingsNodeRows with the columns "node" and "atLock".
    void registryFileThatIsANode_data() { AddSettingsNodeRows(); }

    // The viewer's settings file as a pipe nobody writes, a device without
    // end, a folder or a link that leads back to itself is never opened: the
    // viewer starts as with no stored place, and its end leaves the node as it
    // was. The same nodes beside it, where Qt's settings class kept its lock
    // file, are nothing to the viewer: it starts at the stored place, and its
    // end stores the window's.
    // Start and end return at once.
    void registryFileThatIsANode()
    {
        QFETCH(QString, node);
        QFETCH(bool, atLock);
        HelpViewerRig rig;
        // Only the lock-file rows seed a real place, since there the settings file itself is an
        // ordinary file.
        if (atLock) {
            helpViewerSeed(QStringLiteral("MainX"), 30);
            helpViewerSeed(QStringLiteral("MainY"), 40);
        }
        // The node takes the settings file's own path, or that path with ".lock" appended.
        const QString path = CRegistry::SettingsFilePath() + (atLock ? QStringLiteral(".lock") : QString());
        if (!MakeFileNode(node, path))
            QSKIP("this process may not make device nodes (mknod), so the device row cannot run");
        // Its type is noted so the test can show the viewer left the node as it was.
        const mode_t type = FileNodeType(path);
        QPoint shownAt;
        const bool pipe = node == QLatin1String("pipe");
        // The viewer is built, shown and closed inside RunWatched, which gets the pipe's path for
        // the pipe row and a callback removing the node for the others; shownAt keeps where the
        // window appeared.
        const WatchedCall watched = RunWatched(
            [&] {
                HelpViewer viewer;
                viewer.show();
                shownAt = viewer.frameGeometry().topLeft();
                viewer.close();
            },
            pipe ? path : QString(), false, pipe ? std::function<void()>() : [path] { RemoveFileNode(path); });
        QVERIFY2(watched.inTime, "the viewer did not return");
        QCOMPARE(FileNodeType(path), type);
        if (atLock) {
            // Beside a lock node the stored (30, 40) is used, and closing writes back a valid
            // place and size.
            QCOMPARE(shownAt, QPoint(30, 40));
            CRegistry stored;
            stored.Read();
            QVERIFY(stored.m_PositionValid);
            QVERIFY(stored.m_SizeValid);
        }
    }

    // ------------------------------------------------------------ the window

    void missingPageShowsItsTextLiterally()
    {
        HelpViewerRig rig;
        HelpViewer viewer;
        auto* contents = viewer.findChild<QWebView*>(QStringLiteral("webViewContents"));
        QVERIFY(contents);
        // Markup and an entity in the text must come out as literal characters inside the message,
        // not be interpreted.
        const QString text = QStringLiteral("/nowhere/<b>x</b>&amp;");
        viewer.HTMLViewContents(text);
        QCOMPARE(contents->page()->mainFrame()->toPlainText().trimmed(), QStringLiteral("[%1] was not found.").arg(text));
    }

    void pagesLoadTheirRealFile()
    {
        HelpViewerRig rig;
        QVERIFY(rig.write(QStringLiteral("Help/en-US/_RESOURCE/html/Option.htm"), "<html><body>Options</body></html>"));
        HelpViewer viewer;
        auto* contents = viewer.findChild<QWebView*>(QStringLiteral("webViewContents"));
        QSignalSpy finished(contents, &QWebView::loadFinished);
        // A lower-case request must load the file under its real mixed-case name.
        viewer.MultipleLaunch({ QStringLiteral("/contents=en-US/_resource/html/option.htm") });
        QVERIFY(helpViewerLoaded(contents, finished));
        QCOMPARE(contents->url(), QUrl::fromLocalFile(rig.path(QStringLiteral("Help/en-US/_RESOURCE/html/Option.htm"))));
        QCOMPARE(contents->page()->mainFrame()->toPlainText().trimmed(), QStringLiteral("Options"));

        // An empty text leaves the page alone.
        finished.clear();
        // No load may start within 300 ms, and the old page text stays.
        viewer.HTMLViewContents(QString());
        QVERIFY(!finished.wait(300));
        QCOMPARE(contents->page()->mainFrame()->toPlainText().trimmed(), QStringLiteral("Options"));
    }

    void linksGoWhereTheyBelong()
    {
        HelpViewerRig rig;
        QVERIFY(rig.write(QStringLiteral("Help/en-US/a.htm"), "<html><body>A</body></html>"));
        QList<QUrl> opened;
        // The opener is static, so it is set before the viewer is made and reset at the end to
        // keep later tests from calling into this lambda and its captured list.
        HelpViewer::SetUrlOpener([&](const QUrl& url) { opened << url; });
        HelpViewer viewer;
        auto* contents = viewer.findChild<QWebView*>(QStringLiteral("webViewContents"));
        QSignalSpy finished(contents, &QWebView::loadFinished);
        const QUrl page = QUrl::fromLocalFile(rig.path(QStringLiteral("Help/en-US/a.htm")));
        // The link slots are private, so they are called by name; a page link clicked in the index
        // pane must load in the contents pane.
        QVERIFY(QMetaObject::invokeMethod(&viewer, "on_webViewIndex_linkClicked", Q_ARG(QUrl, page)));
        QVERIFY(helpViewerLoaded(contents, finished));
        QCOMPARE(contents->url(), page);

        const QUrl web(QStringLiteral("https://example.invalid/"));
        // A web link in the contents pane goes only to the opener; the contents pane keeps its
        // page.
        QVERIFY(QMetaObject::invokeMethod(&viewer, "on_webViewContents_linkClicked", Q_ARG(QUrl, web)));
        QCOMPARE(opened, QList<QUrl>{ web });
        QCOMPARE(contents->url(), page);
        HelpViewer::SetUrlOpener(nullptr);
    }

    void activatesOnlyOnceShown()
    {
        HelpViewerRig rig;
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        HelpViewer viewer;
        // While hidden, a launch request must neither show the viewer nor take activation from the
        // other window.
        viewer.MultipleLaunch({ QStringLiteral("/CONTENTS=en-US/a.htm") });
        QCOMPARE(QApplication::activeWindow(), &other);
        QVERIFY(!viewer.isVisible());

        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QApplication::setActiveWindow(&other);
        // Once shown, even an empty launch argument activates the viewer again.
        viewer.MultipleLaunch({ QString() });
        QCOMPARE(QApplication::activeWindow(), &viewer);
    }

    void closeWritesTheTrackedFrame()
    {
        HelpViewerRig rig;
        helpViewerSeed(QStringLiteral("MainX"), 30);
        helpViewerSeed(QStringLiteral("MainY"), 40);
        QRect frame;
        {
            HelpViewer viewer;
            viewer.show();
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            // Only the place was stored: the window keeps its size.
            QCOMPARE(viewer.frameGeometry().topLeft(), QPoint(30, 40));
            viewer.move(120, 90);
            viewer.resize(700, 520);
            // The resize may be applied later by the window system, so the size is polled until it
            // matches.
            QTRY_COMPARE(viewer.size(), QSize(700, 520));
            frame = viewer.frameGeometry();
            QCOMPARE(frame.topLeft(), QPoint(120, 90));
            // A move while minimized is not the window's place.
            viewer.showMinimized();
            viewer.move(500, 500);
            viewer.close();
        }
        // The viewer is gone once its block ends, so these reads see what it wrote: the frame from
        // before minimizing, not the move made while minimized.
        QCOMPARE(helpViewerStored(QStringLiteral("MainX")).toInt(), frame.x());
        QCOMPARE(helpViewerStored(QStringLiteral("MainY")).toInt(), frame.y());
        QCOMPARE(helpViewerStored(QStringLiteral("MainWidth")).toInt(), frame.width());
        QCOMPARE(helpViewerStored(QStringLiteral("MainHeight")).toInt(), frame.height());
    }

    void escapeAndBackspaceDoNothing()
    {
        HelpViewerRig rig;
        QVERIFY(rig.write(QStringLiteral("Help/en-US/a.htm"), "<html><body>A</body></html>"));
        // b.htm is editable with large text, so a click 25 pixels down near the right edge lands
        // on its only line.
        QVERIFY(rig.write(QStringLiteral("Help/en-US/b.htm"),
                          "<html><body contenteditable=\"true\" style=\"font-size:40px\">BCD</body></html>"));
        HelpViewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto* contents = viewer.findChild<QWebView*>(QStringLiteral("webViewContents"));
        QSignalSpy finished(contents, &QWebView::loadFinished);
        viewer.HTMLViewContents(rig.helpFolder() + QStringLiteral("en-US/a.htm"));
        QVERIFY(helpViewerLoaded(contents, finished));
        finished.clear();
        viewer.HTMLViewContents(rig.helpFolder() + QStringLiteral("en-US/b.htm"));
        QVERIFY(helpViewerLoaded(contents, finished));
        // Two loads leave one page to go back to, so a Backspace that navigated would show as a
        // new load.
        QVERIFY(contents->history()->canGoBack());

        // The caret after the text of an editable page: Backspace would delete
        // a letter there, or go back a page.
        contents->setFocus();
        QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, QPoint(contents->width() - 5, 25));
        QTest::keyClick(contents, Qt::Key_End);
        QTest::keyClick(contents, Qt::Key_Right);
        finished.clear();
        QTest::keyClick(contents, Qt::Key_Backspace);
        // Neither a new load nor a lost letter may follow.
        QVERIFY(!finished.wait(300));
        QCOMPARE(contents->page()->mainFrame()->toPlainText().trimmed(), QStringLiteral("BCD"));

        // Escape stops at the window: nothing else gets it.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&viewer, &escape);
        // Accepted means the viewer took the key, and it stays open.
        QVERIFY(escape.isAccepted());
        QVERIFY(viewer.isVisible());
    }

    // ------------------------------------------------------------ the manual

    // Every page the programs ask for is there in every language folder, and
    // the manual stays self-contained: relative links that resolve exactly,
    // no scripts, nothing from outside.
    void manualIsComplete()
    {
        // The Help folder of the built program, whose folder is set at compile time.
        const QDir help(QStringLiteral(LUMIVOX_PROGRAM_DIR "/Help"));
        QVERIFY2(help.exists(), qPrintable(help.path()));

        // The index and about pages are always wanted; every "_RESOURCE/html/<name>.htm" literal
        // in the sources adds another.
        QSet<QString> named{ HelpNames::IndexPage(), HelpNames::AboutPage() };
        const QRegularExpression pageName(QStringLiteral("_RESOURCE/html/[A-Za-z0-9_]+\\.htm"));
        QDirIterator sources(QStringLiteral(LUMIVOX_SOURCE_DIR "/src"), { "*.cpp", "*.h" }, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile file(sources.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = pageName.globalMatch(text); it.hasNext();)
                named.insert(it.next().captured());
        }
        // More than two names shows the scan found at least one page in the sources.
        QVERIFY2(named.size() > 2, "no page names found in the sources");

        const QRegularExpression link(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                      QRegularExpression::CaseInsensitiveOption);
        // Every named page must exist in each of the four language folders.
        for (const char* language : { "en-US", "ja-JP", "fr-FR", "zh-CN" }) {
            const QDir folder(help.filePath(QLatin1String(language)));
            for (const QString& page : qAsConst(named))
                QVERIFY2(QFileInfo(folder.filePath(page)).isFile(), qPrintable(folder.filePath(page)));
            QDirIterator pages(folder.path(), { "*.htm" }, QDir::Files, QDirIterator::Subdirectories);
            while (pages.hasNext()) {
                const QString path = pages.next();
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString html = QString::fromUtf8(file.readAll());
                QVERIFY2(!html.contains(QLatin1String("<script"), Qt::CaseInsensitive), qPrintable(path));
                // The page must declare UTF-8 with exactly this tag, matching how it is read here.
                QVERIFY2(html.contains(QLatin1String("<meta charset=\"utf-8\">")), qPrintable(path));
                for (auto it = link.globalMatch(html); it.hasNext();) {
                    const QString target = it.next().captured(1);
                    // A colon would mean a scheme such as http, file or mailto, so every link must
                    // be relative.
                    QVERIFY2(!target.contains(QLatin1Char(':')), qPrintable(path + ": " + target));
                    // The fragment is dropped and the rest resolved against the page's own folder.
                    const QString file = QFileInfo(path).dir().filePath(target.section(QLatin1Char('#'), 0, 0));
                    // Exact case: the file's real name must be the one linked.
                    const QFileInfo info(file);
                    // On a case-insensitive file system isFile alone would accept a link in the
                    // wrong case, so the folder's listing must hold the exact name.
                    QVERIFY2(info.isFile() && info.dir().entryList().contains(info.fileName()),
                             qPrintable(path + ": " + target));
                }
            }
        }
    }
};

// Builds the application object the widgets need and runs every slot; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(tst_HelpViewer)
#include "tst_HelpViewer.moc"
