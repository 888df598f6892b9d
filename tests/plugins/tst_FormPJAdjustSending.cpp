/*
 * Drives the projector adjustment panel on a real data hub and projector-list rig, and records
 * each SendCommand it emits as a line of text through RequestRecorder::Describe. init() builds a
 * fresh hub, list view and panel for every test and connects the signal directly, so each emission
 * is described before its parameter lists go away. add() registers projectors with every gain set,
 * select() picks rows and tells the panel the tab changed, and takeSent() empties the record.
 * Tests then move sliders, press buttons, send keys, wheel events or answers, and compare the
 * recorded lines or the state of the controls. Expected lines use T0 and T1 for the ids of the
 * first two projectors and replace them when the test runs.
 */
#include <QtTest>

#include "CDataFunctions.h"
#include "CGainInfo.h"
#include "CGeneralSlider.h"
#include "CLumivox5Data.h"
#include "CProfile.h"
#include "CProjectorData.h"
#include "CProjectorListRig.h"
#include "CProjectorTreeView.h"
#include "CTestFolders.h"
#include "FormPJAdjust.h"
#include "GuiTestSupport.h"
#include "QPushButtonEx.h"
#include "RequestRecorder.h"
#include "ui_FormPJAdjust.h"

#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>

#include <memory>

namespace {

// A projector as the panel may find it: connected or not, powered or not,
// with a model profile or not, and its six gains 0..255 at `current`
// (default 128, known, status 2) unless told otherwise.
struct Projector
{
    // Sets the connect state to connected, or to 0 when false.
    bool connected = true;
    // Written into the power status as 1 or 0.
    bool powered = true;
    // When false the projector has no profile pointer at all.
    bool profiled = true;
    // The value every gain kind starts at, within its range of 0..255.
    int current = 100;
};

} // namespace

// The adjustment panel on a real data hub and projector list: which
// projectors it sends to, what it sends, how it refreshes and resets, what
// it shows and allows, and how input becomes an adjustment.
class tst_FormPJAdjustSending : public QObject
{
    Q_OBJECT

    std::unique_ptr<CTestFolders> m_Folders;
    // The panel and the tests read and change projectors only through this hub.
    std::unique_ptr<CLumivox5Data> m_Hub;
    std::unique_ptr<CProjectorListRig> m_List;
    std::unique_ptr<FormPJAdjust> m_Panel;
    // Every projector added with profiled set points at this one profile, which lives as long as
    // the test object.
    CProfile m_Profile;
    // Projectors in the order add() made them; tests name them by this place, and T0 and T1 in
    // expected lines stand for the ids at places 0 and 1.
    QList<CProjectorData*> m_Records;
    // Descriptions of the panel's emissions since the last select() or takeSent().
    QStringList m_Sent;

    CProjectorData* add(const Projector& p)
    {
        // Each address is numbered by how many projectors were added before, so every projector's
        // address is different.
        CProjectorData* pj = m_Hub->AddProjector(QString(), 0, CProjectorData::TYPE_LAN::IP,
                                                 QStringLiteral("10.0.0.%1").arg(m_Records.size() + 1),
                                                 QStringLiteral("7142"), true, QString());
        pj->m_ConnectState = p.connected ? CProjectorData::CONNECT_STATE_CONNECTED : 0;
        pj->m_Status[CProjectorData::StPowerStatus].FromInt(p.powered ? 1 : 0);
        pj->m_Profile = p.profiled ? &m_Profile : nullptr;
        // Each gain kind, channel 0, gets range 0..255, a known default of 128 and status 2, at
        // p.current.
        for (int type = 0; type < CGainInfo::KindCount; ++type)
            setGain(pj, type, 0, 255, p.current);
        m_List->view->Add(pj);
        m_Records << pj;
        return pj;
    }

    // Writes a gain's limits, current value, default and status, each as a set value. Status 2 is
    // what an adjustable gain carries in these tests and status 1 one that is not. The gain must
    // already be in the map, since value() yields a null pointer for a missing key.
    static void setGain(CProjectorData* pj, int type, int lower, int upper, int current, int status = 2,
                        bool defaultKnown = true, int defaultValue = 128)
    {
        CGainInfo* gain = pj->m_GainInfo.value(CGainInfo::Key(type, 0));
        gain->m_Min.FromInt(lower);
        gain->m_Max.FromInt(upper);
        gain->m_Current.FromInt(current);
        gain->m_DefaultKnown.FromBool(defaultKnown);
        gain->m_Default.FromInt(defaultValue);
        gain->m_Status.FromInt(status);
    }

    // Selects the projectors by their place in m_Records and tells the panel.
    void select(const QList<int>& places)
    {
        // Rows are selected in the order given, and the order of the target ids in the sent lines
        // follows it.
        m_List->selectSourceRows(places);
        m_Panel->MainTabChanged();
        // Anything that the selection change itself sent is dropped, so a test sees only what its
        // own action sends.
        m_Sent.clear();
    }

    QStringList takeSent()
    {
        const QStringList sent = m_Sent;
        m_Sent.clear();
        return sent;
    }

    // "id [params] from act [targets] cache log" with the projectors' places for ids.
    QString request(int command, const QList<int>& params, int act, const QList<int>& places)
    {
        // The expected line is built with the same describer as the recorded one, with from fixed
        // at 7, cache false and log true, so the two compare exactly.
        QList<CVariantParameter> values;
        for (int v : params)
            values << CVariantParameter().FromInt(v);
        QList<int> ids;
        for (int place : places)
            ids << m_Records.at(place)->m_Id;
        return RequestRecorder::Describe(command, &values, 7, act, &ids, false, true);
    }

    Ui_FormPJAdjust* ui() { return m_Panel->ui; }

    // A key event as the window system delivers it, repeats of a held key marked.
    static void sendKey(QWidget* widget, QEvent::Type type, int key, bool autoRepeat = false)
    {
        // Repeats of a held key come marked as auto-repeated; several tests rely on repeats
        // deciding nothing.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(widget, &event);
    }

private slots:
    void initTestCase()
    {
        // Debug logging is switched off for all categories.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        GuiTestSupport::InstallEnglishCatalogue();
    }

    void init()
    {
        m_Folders.reset(new CTestFolders);
        m_Hub = CTestFolders::makeHub();
        m_List.reset(new CProjectorListRig);
        m_Panel.reset(new FormPJAdjust);
        // The panel works on raw pointers to the hub and to both list views; here both views are
        // the one rig view.
        m_Panel->m_Lumivox5Data = m_Hub.get();
        m_Panel->m_pTreeViewPJList = m_List->view.get();
        m_Panel->m_pTreeViewPJListSub = m_List->view.get();
        m_Records.clear();
        m_Sent.clear();
        // The receiver may keep neither list: describe them at once.
        connect(m_Panel.get(), &FormPJAdjust::SendCommand, this,
                [this](int id, QList<CVariantParameter>* param, int from, int act, QList<int>* target, bool cache,
                       bool log) { m_Sent << RequestRecorder::Describe(id, param, from, act, target, cache, log); },
                Qt::DirectConnection);
    }

    void cleanup()
    {
        // The panel, which points at the others, is destroyed first, then the list, the hub and
        // the folders, in the reverse of the order init() built them.
        m_Panel.reset();
        m_List.reset();
        m_Hub.reset();
        m_Folders.reset();
    }

    void whoMayReceiveAValue_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("powered");
        QTest::addColumn<int>("gainState"); // 0 set, 1 missing, 2 unset, 3 status 1
        QTest::addColumn<int>("slider");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<bool>("sendable");
        // The hue gain below has range 10..90, so 10 and 90 are accepted and 9 and 91 are not.
        QTest::newRow("inside the range") << true << true << 0 << 50 << false << true;
        QTest::newRow("at the lower limit") << true << true << 0 << 10 << false << true;
        QTest::newRow("at the upper limit") << true << true << 0 << 90 << false << true;
        QTest::newRow("below the range") << true << true << 0 << 9 << false << false;
        QTest::newRow("above the range") << true << true << 0 << 91 << false << false;
        QTest::newRow("not connected") << false << true << 0 << 50 << false << false;
        QTest::newRow("powered off") << true << false << 0 << 50 << false << false;
        QTest::newRow("gain missing") << true << true << 1 << 50 << false << false;
        QTest::newRow("gain not read") << true << true << 2 << 50 << false << false;
        QTest::newRow("gain not adjustable") << true << true << 3 << 50 << false << false;
        // An offset ignores the range and whether the gain was read: -80 is sendable even with an
        // unread current value, but a powered-off projector still gets nothing.
        QTest::newRow("relative, outside and unread") << true << true << 2 << -80 << true << true;
        QTest::newRow("relative, powered off") << true << false << 0 << 5 << true << false;
    }

    void whoMayReceiveAValue()
    {
        QFETCH(bool, connected);
        QFETCH(bool, powered);
        QFETCH(int, gainState);
        QFETCH(int, slider);
        QFETCH(bool, relative);
        QFETCH(bool, sendable);
        CProjectorData* pj = add({connected, powered, true, 50});
        // Status 1 marks the gain as not adjustable in the 'status 1' row.
        setGain(pj, CGainInfo::KindPictureHue, 10, 90, 50, gainState == 3 ? 1 : 2);
        if (gainState == 1)
            delete pj->m_GainInfo.take(CGainInfo::Key(CGainInfo::KindPictureHue, 0));
        if (gainState == 2)
            pj->m_GainInfo.value(CGainInfo::Key(CGainInfo::KindPictureHue, 0))->m_Current.ClearSetState(false);
        // The slider is widened so that values outside 10..90 and negative offsets can be set on
        // it.
        ui()->hSlidePictureHue->setRange(-100, 255);
        ui()->hSlidePictureHue->setValue(slider);
        QCOMPARE(m_Panel->f_IsSendable(pj->m_Id, CGainInfo::KindPictureHue, 0, relative), sendable);
    }

    void aDecidedValueGoesToTheTargetsThatMayReceiveIt_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("second"); // "on", "off", or "no profile" (and Refresh pressed first)
        QTest::addColumn<int>("slider");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("shownAfter"); // the one target's stored value afterwards, -1: several
        // A slider still at the stored 100 sends nothing.
        QTest::newRow("the stored value again") << QList<int>{0} << "on" << 100 << QStringList() << 100;
        QTest::newRow("one target, a new value")
            << QList<int>{0} << "on" << 60 << QStringList{"24 [0,60] 7 2 [T0] 0 1", "24 [0,60] 7 1 [T0] 0 1"} << 60;
        // With two selected the value becomes an offset, [1,7], and goes only to the powered first
        // projector.
        QTest::newRow("two targets, one off")
            << QList<int>{0, 1} << "off" << 7 << QStringList{"24 [1,7] 7 2 [T0] 0 1", "24 [1,7] 7 1 [T0] 0 1"}
            << -1;
        // Targets are listed in the order the rows were selected, here the second projector first.
        QTest::newRow("two targets, a relative step")
            << QList<int>{1, 0} << "on" << -3
            << QStringList{"24 [1,-3] 7 2 [T1,T0] 0 1", "24 [1,-3] 7 1 [T1,T0] 0 1"} << -1;
        // Refresh keeps the one with a profile in the list; the step equals
        // its stored value and is an offset all the same.
        QTest::newRow("refreshed, one of two without a profile")
            << QList<int>{0, 1} << "no profile" << 100
            << QStringList{"24 [1,100] 7 2 [T0] 0 1", "24 [1,100] 7 1 [T0] 0 1"} << -1;
    }

    void aDecidedValueGoesToTheTargetsThatMayReceiveIt()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, second);
        QFETCH(int, slider);
        QFETCH(QStringList, sent);
        QFETCH(int, shownAfter);
        add({});
        // The second projector is connected, and it is off only in the 'off' row and without a
        // profile only in the 'no profile' row.
        add({true, second != QLatin1String("off"), second != QLatin1String("no profile")});
        select(selected);
        if (second == QLatin1String("no profile")) {
            // Refresh drops the projector without a profile from the targets; its reads are thrown
            // away so only the brightness decision is compared.
            QTest::mouseClick(ui()->pushButtonUpdate, Qt::LeftButton);
            takeSent();
        }
        ui()->hSlidePictureBrightness->setValue(slider);
        // f_SetData decides the brightness from the slider, as when the operator lets go of it.
        m_Panel->f_SetData(CCommandIF::Brightness, nullptr, false);
        for (QString& line : sent)
            line.replace(QLatin1String("T0"), QString::number(m_Records.at(0)->m_Id))
                .replace(QLatin1String("T1"), QString::number(m_Records.at(1)->m_Id));
        QCOMPARE(takeSent(), sent);
        const int stored =
            m_Records.at(0)->m_GainInfo.value(CGainInfo::Key(CGainInfo::KindPictureBrightness, 0))->m_Current.ToInt();
        // A value sent to one target becomes that projector's stored brightness; an offset to
        // several leaves it at 100.
        QCOMPARE(stored, shownAfter < 0 ? 100 : shownAfter);
    }

    // A value the one target cannot take (it is off) is neither sent nor shown as its value.
    void aValueNotSentIsNotStored()
    {
        // Connected but powered off.
        CProjectorData* pj = add({true, false});
        select({0});
        ui()->hSlidePictureContrast->setValue(70);
        m_Panel->f_SetData(CCommandIF::Contrast, nullptr, false);
        QCOMPARE(takeSent(), QStringList());
        // The stored contrast keeps its earlier 100 after a refused value.
        QCOMPARE(pj->m_GainInfo.value(CGainInfo::Key(CGainInfo::KindPictureContrast, 0))->m_Current.ToInt(), 100);
    }

    // While received values are written into the controls, a decide fired by
    // that writing sends nothing.
    void nothingIsSentWhileTheDisplayIsWritten()
    {
        add({});
        select({0});
        // A handler of the written slider that decides another gain's new value.
        connect(ui()->hSlidePictureColor, &QSlider::valueChanged, this, [this] {
            ui()->hSlidePictureHue->setValue(42);
            m_Panel->f_SetData(CCommandIF::Hue, nullptr, false);
        });
        setGain(m_Records.at(0), CGainInfo::KindPictureColor, 0, 255, 140);
        // UpdateTiming writes the received values into the controls, and that fires the handler
        // above.
        m_Panel->UpdateTiming(0, 0, 0, 0);
        // The control may be written after an event-loop turn, so the test waits for 140.
        QTRY_COMPARE(ui()->hSlidePictureColor->value(), 140);
        QCOMPARE(takeSent(), QStringList());
    }

    void aRefreshReadsTheSelectedProjectorsWithAProfile_data()
    {
        QTest::addColumn<QList<bool>>("profiled");
        QTest::addColumn<QList<int>>("asked");
        // Only the first and third of the three have a profile, so only they are read.
        QTest::newRow("two of three") << QList<bool>{true, false, true} << QList<int>{0, 2};
        QTest::newRow("none with a profile") << QList<bool>{false} << QList<int>{};
    }

    void aRefreshReadsTheSelectedProjectorsWithAProfile()
    {
        QFETCH(QList<bool>, profiled);
        QFETCH(QList<int>, asked);
        QList<int> all;
        // The place is taken before add(), so it equals the index the new projector gets.
        for (bool p : profiled) {
            all << m_Records.size();
            add({true, true, p});
        }
        select(all);
        // The dispatcher has no creator for the whole-set reads: it must
        // refuse them, and nothing may wait for a projector afterwards.
        CDataFunctions dispatcher(m_Hub.get());
        QStringList answers;
        connect(m_Panel.get(), &FormPJAdjust::SendCommand, &dispatcher,
                [&](int id, QList<CVariantParameter>* param, int from, int act, QList<int>* target, bool cache,
                    bool log) {
                    // Only commands 11 and 12 go on to the dispatcher; the gain reads are only
                    // recorded.
                    if (id != 11 && id != 12)
                        return;
                    // The lists die after the emit: hand the dispatcher copies.
                    QList<CVariantParameter> params = param ? *param : QList<CVariantParameter>();
                    QList<int> targets = target ? *target : QList<int>();
                    // Each answer is the command id joined to the dispatcher's result; both
                    // refusals are expected to give 6.
                    answers << QStringLiteral("%1:%2").arg(id).arg(dispatcher.SetDataThreadEvent(
                                   id, param ? &params : nullptr, from, act, &targets, cache, log));
                },
                Qt::DirectConnection);
        QTest::mouseClick(ui()->pushButtonUpdate, Qt::LeftButton);
        QStringList expected;
        if (!asked.isEmpty()) {
            // A refresh sends 11 and 12 and then each gain command, each once, to all profiled
            // targets, with act 1 and no parameters.
            for (int command : {11, 12, 23, 24, 25, 26, 27, 42})
                expected << request(command, {}, 1, asked);
        }
        QCOMPARE(takeSent(), expected);
        // The panel keeps as its targets just the projectors that were read.
        QCOMPARE(m_Panel->m_pTargetList->size(), asked.size());
        for (CProjectorData* pj : qAsConst(m_Records))
            QVERIFY(pj->m_PendingEvents.isEmpty());
        QCOMPARE(answers, asked.isEmpty() ? QStringList() : QStringList({"11:6", "12:6"}));
    }

    void aResetSendsTheDefaultsThatDiffer_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("change"); // 0 none, 1 all at default, 2 brightness default unknown,
                                         // 3 hue not read, 4 error for it, 5 deleted
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("waiting");
        // Each gain stands at 100 and its default is 128, so every gain command is sent, act 2
        // then act 1, with value 128.
        const QStringList all{"23 [0,128] 7 2 [T0] 0 1", "23 [0,128] 7 1 [T0] 0 1", "24 [0,128] 7 2 [T0] 0 1",
                              "24 [0,128] 7 1 [T0] 0 1", "25 [0,128] 7 2 [T0] 0 1", "25 [0,128] 7 1 [T0] 0 1",
                              "26 [0,128] 7 2 [T0] 0 1", "26 [0,128] 7 1 [T0] 0 1", "27 [0,128] 7 2 [T0] 0 1",
                              "27 [0,128] 7 1 [T0] 0 1", "42 [0,128] 7 2 [T0] 0 1", "42 [0,128] 7 1 [T0] 0 1"};
        // Removing index 2 twice drops both brightness lines, command 24 with act 2 and act 1.
        QStringList withoutBrightness = all;
        withoutBrightness.removeAt(2);
        withoutBrightness.removeAt(2);
        QTest::newRow("one target") << QList<int>{0} << 1 << 0 << all << 0;
        QTest::newRow("pressed twice, reset once") << QList<int>{0} << 2 << 0 << all << 0;
        // Reset sends nothing while two targets are selected.
        QTest::newRow("two targets") << QList<int>{0, 1} << 1 << 0 << QStringList() << 0;
        QTest::newRow("all at their defaults") << QList<int>{0} << 1 << 1 << QStringList() << 0;
        QTest::newRow("a default unknown") << QList<int>{0} << 1 << 2 << withoutBrightness << 0;
        // A hue that is not yet read holds back the whole reset and leaves one projector waiting.
        QTest::newRow("a gain not read yet") << QList<int>{0} << 1 << 3 << QStringList() << 1;
        QTest::newRow("an error for it") << QList<int>{0} << 1 << 4 << QStringList() << 0;
        QTest::newRow("deleted meanwhile") << QList<int>{0} << 1 << 5 << QStringList() << 0;
    }

    void aResetSendsTheDefaultsThatDiffer()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, presses);
        QFETCH(int, change);
        QFETCH(QStringList, sent);
        QFETCH(int, waiting);
        // In the 'all at their defaults' row every gain starts at 128.
        CProjectorData* pj = add({true, true, true, change == 1 ? 128 : 100});
        add({});
        select(selected);
        // Pressing only asks for the values; what that sends is dropped, and the defaults go out
        // when UpdateTiming answers below, once however many presses there were.
        for (int i = 0; i < presses; ++i)
            QTest::mouseClick(ui()->pushButtonReset, Qt::LeftButton);
        takeSent();
        const int id = pj->m_Id;
        if (change == 2)
            pj->m_GainInfo.value(CGainInfo::Key(CGainInfo::KindPictureBrightness, 0))->m_DefaultKnown.FromBool(false);
        if (change == 3)
            pj->m_GainInfo.value(CGainInfo::Key(CGainInfo::KindPictureHue, 0))->m_Status.ClearSetState(false);
        // An error reported for this projector's brightness command, with act 1, is sent through
        // the panel's slot.
        if (change == 4)
            QMetaObject::invokeMethod(m_Panel.get(), "UpdateError", Q_ARG(QString, "Error"),
                                      Q_ARG(QString, pj->m_Address), Q_ARG(int, 1), Q_ARG(int, 24), Q_ARG(int, 7),
                                      Q_ARG(int, 1), Q_ARG(int, id));
        if (change == 5) {
            // The list is rebuilt without the projector, and its record is deleted from the hub
            // before the answer arrives.
            m_List.reset(new CProjectorListRig);
            m_Panel->m_pTreeViewPJList = m_Panel->m_pTreeViewPJListSub = m_List->view.get();
            delete m_Hub->m_pProjectorDatas->take(id);
        }
        // The answer for this projector's id, which the waiting reset acts on.
        m_Panel->UpdateTiming(0, 7, 1, id);
        for (QString& line : sent)
            line.replace(QLatin1String("T0"), QString::number(id));
        QCOMPARE(takeSent(), sent);
        // The number of projectors still waiting in the reset list.
        QCOMPARE(m_Panel->m_pResetList->size(), waiting);
    }

    // The third projector has no profile (it was never identified).
    void theDisplayAndWhatItAllows_data()
    {
        QTest::addColumn<QList<int>>("before"); // selected first
        QTest::addColumn<QList<int>>("selected");
        // 0 set, 1 not read, 2 not adjustable, 3 under the operator's hand when
        // it stops being adjustable and the display is written again
        QTest::addColumn<int>("gain");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("shown"); // brightness: "lower..upper value enabled bold relative"
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<bool>("reset");
        const QList<int> none, first{0}, two{0, 1}, third{2};
        // With no value to show, brightness shows 0..100 at 0, disabled, with a normal label and
        // no offset label.
        const QString noValue = QStringLiteral("0..100 0 off normal hidden");
        QTest::newRow("none") << none << none << 0 << true << noValue << false << false;
        // One adjustable set target shows its own range 10..200 and its value 128, with the label
        // in bold.
        QTest::newRow("one, set") << none << first << 0 << true << "10..200 128 on bold hidden" << true << true;
        QTest::newRow("one, not read") << none << first << 1 << true << noValue << true << true;
        QTest::newRow("one, not adjustable") << none << first << 2 << true << "10..200 128 off bold hidden" << true
                                             << true;
        // Held at 33 when the gain stops being adjustable: the operator's value stays and the
        // controls stay enabled, with a normal label.
        QTest::newRow("one, being adjusted") << none << first << 3 << true << "10..200 33 on normal hidden" << true
                                             << true;
        QTest::newRow("one, off") << none << first << 0 << false << "10..200 128 off bold hidden" << true << false;
        // Two targets switch to offset mode, -100..100 at 0 with the offset label shown; Reset is
        // disabled for several targets.
        QTest::newRow("two, one connected") << none << two << 0 << true << "-100..100 0 on normal shown" << true
                                            << false;
        QTest::newRow("two, none connected") << none << two << 0 << false << "-100..100 0 off normal shown" << true
                                             << false;
        QTest::newRow("none, after one") << first << none << 0 << true << noValue << false << false;
        // Only a projector without a profile selected: nothing is shown, yet Refresh stays
        // enabled.
        QTest::newRow("one without a profile, after one") << first << third << 0 << true << noValue << true << false;
        QTest::newRow("one without a profile, after two") << two << third << 0 << true << noValue << true << false;
    }

    void theDisplayAndWhatItAllows()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, selected);
        QFETCH(int, gain);
        QFETCH(bool, connected);
        QFETCH(QString, shown);
        QFETCH(bool, refresh);
        QFETCH(bool, reset);
        // Only the first projector may be connected; the second is off and not connected, and the
        // third also has no profile.
        CProjectorData* first = add({connected, true, true, 128});
        add({false, false});
        add({false, false, false});
        // Status 1 in the 'not adjustable' row.
        setGain(first, CGainInfo::KindPictureBrightness, 10, 200, 128, gain == 2 ? 1 : 2);
        if (gain == 1)
            first->m_GainInfo.value(CGainInfo::Key(CGainInfo::KindPictureBrightness, 0))->m_Min.ClearSetState(false);
        CGeneralSlider* slider = ui()->hSlidePictureBrightness;
        if (!before.isEmpty())
            select(before);
        select(selected);
        if (gain == 3) {
            // The operator holds the slider at 33, the gain then stops being adjustable, and the
            // tab change writes the display again while the adjustment is still open.
            slider->setValue(33);
            m_Panel->f_StartAdjustControl(CGainInfo::KindPictureBrightness, 0);
            setGain(first, CGainInfo::KindPictureBrightness, 10, 200, 128, 1);
            m_Panel->MainTabChanged();
        }
        const QString seen = QStringLiteral("%1..%2 %3 %4 %5 %6")
                                 .arg(slider->minimum())
                                 .arg(slider->maximum())
                                 .arg(slider->value())
                                 .arg(slider->isEnabled() && ui()->btnPictureIncBrightness->isEnabled() ? "on" : "off")
                                 .arg(ui()->lblPictureBrightness->font().bold() ? "bold" : "normal")
                                 .arg(ui()->lblRelativeBrightness->isVisibleTo(m_Panel.get()) ? "shown" : "hidden");
        QCOMPARE(seen, shown);
        // The value label always mirrors the slider.
        QCOMPARE(ui()->lblParamPictureBrightness->text(), QString::number(slider->value()));
        QCOMPARE(ui()->pushButtonUpdate->isEnabled(), refresh);
        QCOMPARE(ui()->pushButtonReset->isEnabled(), reset);
        // Showing the selection sends nothing.
        QCOMPARE(takeSent(), QStringList());
    }

    // A held "+" steps at the press and every 100 ms, and sends once, at the release.
    void aHeldStepButtonSendsOnceAtTheRelease()
    {
        add({true, true, true, 100});
        select({0});
        QPushButtonEx* plus = ui()->btnPictureIncSharpness;
        QTest::mousePress(plus, Qt::LeftButton);
        // The press steps at once, from 100 to 101.
        QCOMPARE(ui()->hSlidePictureSharpness->value(), 101);
        QTest::qWait(350);
        QCOMPARE(takeSent(), QStringList());
        QTest::mouseRelease(plus, Qt::LeftButton);
        const int value = ui()->hSlidePictureSharpness->value();
        // 350 ms of holding adds steps every 100 ms; timer jitter allows anything from 103 to 105.
        QVERIFY2(value >= 103 && value <= 105, qPrintable(QString::number(value)));
        // One target, so an absolute value [0,value] for sharpness, act 2 then act 1.
        QCOMPARE(takeSent(), (QStringList{request(25, {0, value}, 2, {0}), request(25, {0, value}, 1, {0})}));
        // No step follows the release: after 150 ms the value and its label are unchanged.
        QTest::qWait(150);
        QCOMPARE(ui()->hSlidePictureSharpness->value(), value);
        QCOMPARE(ui()->lblParamPictureSharpness->text(), QString::number(value));
    }

    void aPressDuringAnotherAdjustmentOnlyGrabs()
    {
        add({});
        select({0});
        // A hue adjustment is already open when the color '+' is pressed.
        m_Panel->f_StartAdjustControl(CGainInfo::KindPictureHue, 0);
        QTest::mousePress(ui()->btnPictureIncColor, Qt::LeftButton);
        // The press does not step color, which stays at 100.
        QCOMPARE(ui()->hSlidePictureColor->value(), 100);
        // The button still grabs the mouse, so that the release comes back to it and nothing else.
        QCOMPARE(QWidget::mouseGrabber(), ui()->btnPictureIncColor);
        QTest::mouseRelease(ui()->btnPictureIncColor, Qt::LeftButton);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(takeSent(), (QStringList{}));
    }

    // Escape on a step button restores the display and sends nothing; a
    // Space release afterwards decides all the same.
    void escapeCancelsAndSpaceDecides()
    {
        add({});
        select({0});
        QPushButtonEx* minus = ui()->btnAudioDecVolume;
        // The Space press steps the volume from 100 to 99.
        QTest::keyPress(minus, Qt::Key_Space);
        QCOMPARE(ui()->hSlideAudioVolume->value(), 99);
        QTest::keyPress(minus, Qt::Key_Escape);
        // Escape puts back the 100 from before the step.
        QCOMPARE(ui()->hSlideAudioVolume->value(), 100);
        QCOMPARE(takeSent(), QStringList());
        // The slider is set to 90 by hand; the Space release then decides and sends it as volume,
        // command 42.
        ui()->hSlideAudioVolume->setValue(90);
        QTest::keyRelease(minus, Qt::Key_Space);
        QCOMPARE(takeSent(), (QStringList{request(42, {0, 90}, 2, {0}), request(42, {0, 90}, 1, {0})}));
    }

    void keysOnASlider_data()
    {
        QTest::addColumn<QList<int>>("keys"); // pressed in order; negative: auto-repeated
        QTest::addColumn<int>("sends");
        QTest::newRow("Right") << QList<int>{Qt::Key_Right} << 1;
        // Tab, Shift and AltGr during the adjustment keep it, so it is sent; a letter cancels it.
        QTest::newRow("Tab keeps it") << QList<int>{Qt::Key_Right, Qt::Key_Tab} << 1;
        QTest::newRow("Shift keeps it") << QList<int>{Qt::Key_Right, Qt::Key_Shift} << 1;
        QTest::newRow("AltGr keeps it") << QList<int>{Qt::Key_Right, Qt::Key_AltGr} << 1;
        QTest::newRow("A cancels") << QList<int>{Qt::Key_Right, Qt::Key_A} << 0;
        // Four repeated presses and a final release still make one adjustment.
        QTest::newRow("repeated Right") << QList<int>{-Qt::Key_Right, -Qt::Key_Right, -Qt::Key_Right,
                                                      -Qt::Key_Right, Qt::Key_Right}
                                        << 1;
    }

    void keysOnASlider()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, sends);
        add({});
        select({0});
        CGeneralSlider* slider = ui()->hSlidePictureContrast;
        // Held keys: the first press, then repeats of release and press, then
        // the final release. Others: each pressed in turn, then the first let go.
        if (keys.first() < 0) {
            QKeyEvent first(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(slider, &first);
            for (int i = 1; i < keys.size(); ++i) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(slider, &release);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(slider, &press);
                QCOMPARE(takeSent(), QStringList());
            }
            QKeyEvent last(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(slider, &last);
        } else {
            QKeyEvent first(QEvent::KeyPress, keys.first(), Qt::NoModifier);
            QApplication::sendEvent(slider, &first);
            // The later keys as the slider reports them: a Tab the window
            // takes for moving the focus never reaches it.
            for (int i = 1; i < keys.size(); ++i) {
                QKeyEvent press(QEvent::KeyPress, keys.at(i), Qt::NoModifier);
                emit slider->keyPressed(&press);
            }
            QKeyEvent release(QEvent::KeyRelease, keys.first(), Qt::NoModifier);
            QApplication::sendEvent(slider, &release);
        }
        // Each decision is two lines, act 2 and act 1.
        QCOMPARE(takeSent().size(), 2 * sends);
    }

    // An arrow key held on a slider while the selection grows: the adjustment
    // ends unsent, and the key's repeats start none for the new selection.
    void aHeldArrowKeyEndsWithTheSelection()
    {
        add({});
        add({});
        select({0});
        CGeneralSlider* slider = ui()->hSlidePictureColor;
        // Right steps color from 100 to 101 and opens an adjustment for the single target.
        sendKey(slider, QEvent::KeyPress, Qt::Key_Right);
        QCOMPARE(slider->value(), 101);
        select({0, 1});
        // Growing the selection switches to offset mode at 0 and ends the open adjustment.
        QCOMPARE(slider->value(), 0);
        // The repeats and the final release of the same key start nothing for the new selection
        // and send nothing.
        for (int i = 0; i < 3; ++i) {
            sendKey(slider, QEvent::KeyRelease, Qt::Key_Right, true);
            sendKey(slider, QEvent::KeyPress, Qt::Key_Right, true);
        }
        sendKey(slider, QEvent::KeyRelease, Qt::Key_Right);
        QCOMPARE(takeSent(), QStringList());
        QCOMPARE(slider->value(), 0);
    }

    // Wheel steps 50 ms apart are one adjustment, sent about 100 ms after the last.
    void wheelStepsAreSentOnceAtRest()
    {
        add({});
        select({0});
        CGeneralSlider* slider = ui()->hSlidePictureBrightness;
        QElapsedTimer clock;
        for (int i = 0; i < 4; ++i) {
            // Each event is one notch of 120 at the slider's centre.
            const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
            QWheelEvent wheel(at, slider->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &wheel);
            // The clock restarts with every notch, so after the loop it measures from the last
            // one.
            clock.start();
            QTest::qWait(50);
            QCOMPARE(takeSent(), QStringList());
        }
        // The one decision arrives as two lines once the wheel has rested.
        QTRY_COMPARE_WITH_TIMEOUT(m_Sent.size(), 2, 1000);
        // At least 90 ms from the last notch, which allows 10 ms of jitter under the rest of about
        // 100 ms.
        QVERIFY2(clock.elapsed() >= 90, qPrintable(QString::number(clock.elapsed())));
        // The first line carries act 2 and the final value for the one target.
        QCOMPARE(m_Sent.first(), request(24, {0, slider->value()}, 2, {0}));
        QVERIFY(slider->value() != 100);
    }

    void focusLossOrARightPressCancels_data()
    {
        QTest::addColumn<bool>("rightPress");
        QTest::newRow("focus lost") << false;
        QTest::newRow("right press") << true;
    }

    void focusLossOrARightPressCancels()
    {
        QFETCH(bool, rightPress);
        add({});
        select({0});
        CGeneralSlider* slider = ui()->hSlidePictureHue;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(slider, &press);
        // Left steps hue from 100 to 99.
        QCOMPARE(slider->value(), 99);
        if (rightPress)
            QTest::mousePress(slider, Qt::RightButton);
        else
            GuiTestSupport::SendFocus(slider, QEvent::FocusOut);
        // The cancel restores 100.
        QCOMPARE(slider->value(), 100);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        // After a cancel the key's release decides nothing.
        QApplication::sendEvent(slider, &release);
        QCOMPARE(takeSent(), QStringList());
    }

    // One press of "+", an arrow key or a wheel notch is one single step:
    // for several targets an offset of one from 0, for one its value moved
    // by one. A held key's repeats add theirs.
    void aStepIsTheInputsOwn_data()
    {
        QTest::addColumn<int>("targets");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("count");  // presses or notches (a held key: the first and its repeats)
        QTest::addColumn<int>("sent");   // the offset, or the value
        QTest::newRow("several: +") << 2 << "+" << 1 << 1;
        QTest::newRow("several: Right") << 2 << "Right" << 1 << 1;
        QTest::newRow("several: Left") << 2 << "Left" << 1 << -1;
        QTest::newRow("several: a notch up") << 2 << "wheel up" << 1 << 1;
        QTest::newRow("several: a notch down") << 2 << "wheel down" << 1 << -1;
        QTest::newRow("several: two notches") << 2 << "wheel up" << 2 << 2;
        // The first press and three repeats give an offset of 4.
        QTest::newRow("several: Right held, three repeats") << 2 << "Right" << 4 << 4;
        // One target gets the value itself: 100 + 1 = 101, and Left gives 99.
        QTest::newRow("one: a notch up") << 1 << "wheel up" << 1 << 101;
        QTest::newRow("one: Left") << 1 << "Left" << 1 << 99;
    }

    void aStepIsTheInputsOwn()
    {
        QFETCH(int, targets);
        QFETCH(QString, input);
        QFETCH(int, count);
        QFETCH(int, sent);
        QList<int> places;
        for (int i = 0; i < targets; ++i) {
            add({});
            places << i;
        }
        select(places);
        CGeneralSlider* slider = ui()->hSlidePictureHue;
        if (input == QLatin1String("+")) {
            // A Space press and release on the '+' button make one step and one decision.
            QTest::keyPress(ui()->btnPictureIncHue, Qt::Key_Space);
            QTest::keyRelease(ui()->btnPictureIncHue, Qt::Key_Space);
        } else if (input.startsWith(QLatin1String("wheel"))) {
            const QPoint delta(0, input.endsWith(QLatin1String("up")) ? 120 : -120);
            for (int i = 0; i < count; ++i) {
                const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
                QWheelEvent wheel(at, slider->mapToGlobal(at.toPoint()), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(slider, &wheel);
            }
            // Wheel decisions are sent only once the wheel has rested, so the test waits for them.
            QTRY_VERIFY(!m_Sent.isEmpty());
        } else {
            const int key = input == QLatin1String("Right") ? Qt::Key_Right : Qt::Key_Left;
            sendKey(slider, QEvent::KeyPress, key);
            for (int i = 1; i < count; ++i) {
                sendKey(slider, QEvent::KeyRelease, key, true);
                sendKey(slider, QEvent::KeyPress, key, true);
            }
            sendKey(slider, QEvent::KeyRelease, key);
        }
        // The first parameter is 1 for an offset to several targets and 0 for a value to one.
        const int relative = targets > 1 ? 1 : 0;
        // Hue is command 27, sent act 2 then act 1 to the selected places.
        QCOMPARE(takeSent(), (QStringList{request(27, {relative, sent}, 2, places), request(27, {relative, sent}, 1, places)}));
        // At rest again: an offset back at 0, a value where it was sent.
        QCOMPARE(slider->value(), relative ? 0 : sent);
    }
};

QTEST_MAIN(tst_FormPJAdjustSending)
#include "tst_FormPJAdjustSending.moc"
