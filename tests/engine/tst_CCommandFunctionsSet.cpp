/*
 * Data-driven Qt tests send the engine's set and get commands to simulated projectors kept by
 * EngineTestRig. Each test checks three things: the request texts the simulator logged, the
 * signals EngineSpies caught, and the status fields of the projector's record. Each test builds a
 * rig, adds a shipped model and shapes the simulator (power, mutes, profile flags, negative
 * replies or a custom reply handler). It then starts one command and waits with QTRY until the
 * spies count one more end. Run dispatches a command by name and waits for its end. CheckEnd turns
 * a result code into the exact signals expected.
 */
#include <QtTest>

#include "CGainInfo.h"
#include "CProfile.h"
#include "EngineTestData.h"
#include "EngineTestRig.h"
#include "SimFrame.h"

namespace {

// Passed in the same argument position of every engine call below; only the schedule command in
// Run passes 3 there instead.
const int FROM = 2;
const int ACT = 2;

using namespace ProfileFlag;

// Texts logged for the identification requests that come before a command's own requests; every
// expected request list is appended to this one.
const QStringList IDENTIFY = {"29", "31"};

} // namespace

// Each private slot is one Qt test; a slot ending in _data supplies the rows that the slot of the
// same name reads with QFETCH.
class tst_CCommandFunctionsSet : public QObject
{
    Q_OBJECT

    // Runs one command and waits for its end.
    static void Run(EngineTestRig& rig, int id, EngineSpies& spies, const QString& command, int value)
    {
        // Counting ends before the call lets Run be used several times with one spies object;
        // waiting for exactly one more end ties the wait to this command.
        const int before = spies.Ends();
        CCommandFunctions& e = rig.m_Engine;
        // Stays -1 when the command name matches no branch, so the QCOMPARE below fails at once
        // instead of waiting for an end that never comes.
        int queued = -1;
        if (command == QLatin1String("power"))
            queued = e.SetPower(value, 8, id, FROM, ACT, 2, false);
        else if (command == QLatin1String("input"))
            queued = e.SetInputTerminal(value, 8, id, FROM, ACT, 3, false);
        else if (command == QLatin1String("picture"))
            queued = e.SetPictureMute(value, 8, id, FROM, ACT, 5, false);
        else if (command == QLatin1String("sound"))
            queued = e.SetSoundMute(value, 8, id, FROM, ACT, 4, false);
        else if (command == QLatin1String("osd"))
            queued = e.SetOSDMute(value, 8, id, FROM, ACT, 6, false);
        else if (command == QLatin1String("freeze"))
            queued = e.SetFreeze(value, 8, id, FROM, ACT, 7, false);
        else if (command == QLatin1String("schedule"))
            queued = e.SetAVMuteSchedule(value, 8, id, 3, ACT, 9, false);
        // Every row expects 0 here, even rows that end in an error such as -42 in standby; the
        // error only shows up later through the signals.
        QCOMPARE(queued, 0);
        QTRY_COMPARE(spies.Ends(), before + 1);
    }

    // Code 0 needs one completed signal and no updateError. Any other code needs one updateError
    // carrying the code, plus either one nack signal with the text "Nack received." or one error
    // signal carrying the code with the text "Error", depending on f_IsNackResponse.
    static void CheckEnd(EngineSpies& spies, int code)
    {
        if (code == 0) {
            QCOMPARE(spies.completed.count(), 1);
            QCOMPARE(spies.updateError.count(), 0);
            return;
        }
        QCOMPARE(spies.updateError.count(), 1);
        // The third argument of the first updateError emission holds the result code.
        QCOMPARE(spies.updateError.at(0).at(2).toInt(), code);
        if (CCommandFunctions::f_IsNackResponse(code)) {
            QCOMPARE(spies.nack.count(), 1);
            QCOMPARE(spies.updateError.at(0).at(0).toString(), QStringLiteral("Nack received."));
        } else {
            QCOMPARE(spies.error.count(), 1);
            QCOMPARE(spies.error.at(0).at(0).toInt(), code);
            QCOMPARE(spies.updateError.at(0).at(0).toString(), QStringLiteral("Error"));
        }
    }

private slots:
    // Rows cover each command switched on and off, 1 W standby, negative replies, models without a
    // feature and input terminals mapped by model code; a position of 0 skips the status check.
    void setSequences_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("requests"); // after the identification
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("position");          // a shown value, or 0
        QTest::addColumn<int>("shown");

        const QString l100 = QStringLiteral("LV-L100");
        const QString d200 = QStringLiteral("LV-D200");
        // Indexes into the record's m_Status array, used as the position column.
        const int pic = CProjectorData::StPictureMute;
        const int snd = CProjectorData::StSoundMute;
        const int osd = CProjectorData::StOsdMute;
        const int freeze = CProjectorData::StFreeze;
        const int terminal = CProjectorData::StInputTerminal;
        // The simulator already starts powered on here, yet power on is still sent as request 2.
        QTest::newRow("power on") << "power" << 1 << l100 << "" << QStringList{"2"} << 0 << 0 << 0;
        // Power on is the only set command that is still sent in standby; every other command in
        // these rows ends with -42 and sends nothing.
        QTest::newRow("power on in 1 W standby is sent") << "power" << 1 << l100 << "standby" << QStringList{"2"} << 0
                                                         << 0 << 0;
        QTest::newRow("power off") << "power" << 0 << l100 << "" << QStringList{"3"} << 0 << 0 << 0;
        QTest::newRow("power off in 1 W standby") << "power" << 0 << l100 << "standby" << QStringList{} << -42 << 0 << 0;
        // The exact setup "nack" makes every set request answer (2, 3), which the engine reports
        // as -123.
        QTest::newRow("power off, negative reply") << "power" << 0 << l100 << "nack" << QStringList{"3"} << -123 << 0
                                                   << 0;
        QTest::newRow("picture mute on") << "picture" << 1 << l100 << "" << QStringList{"5"} << 0 << pic << 1;
        // Off rows start from "muted" so that the status is seen changing from 1 to 0.
        QTest::newRow("picture mute off") << "picture" << 0 << l100 << "muted" << QStringList{"6"} << 0 << pic << 0;
        QTest::newRow("picture mute in 1 W standby") << "picture" << 1 << l100 << "standby" << QStringList{} << -42
                                                     << pic << 0;
        QTest::newRow("picture mute, negative reply") << "picture" << 1 << l100 << "nack" << QStringList{"5"} << -123
                                                      << pic << 0;
        QTest::newRow("sound mute on") << "sound" << 1 << l100 << "" << QStringList{"7"} << 0 << snd << 1;
        QTest::newRow("sound mute off") << "sound" << 0 << l100 << "muted" << QStringList{"8"} << 0 << snd << 0;
        // A model without sound mute sends nothing, yet the command still ends with code 0 and the
        // status stays 0.
        QTest::newRow("sound mute on a model without it") << "sound" << 1 << d200 << "" << QStringList{} << 0 << snd
                                                          << 0;
        QTest::newRow("OSD mute on") << "osd" << 1 << l100 << "" << QStringList{"9"} << 0 << osd << 1;
        QTest::newRow("OSD mute off") << "osd" << 0 << l100 << "muted" << QStringList{"10"} << 0 << osd << 0;
        QTest::newRow("OSD mute in 1 W standby") << "osd" << 0 << l100 << "standby" << QStringList{} << -42 << 0 << 0;
        QTest::newRow("freeze on") << "freeze" << 1 << l100 << "" << QStringList{"23 01"} << 0 << freeze << 1;
        QTest::newRow("freeze off") << "freeze" << 0 << l100 << "frozen" << QStringList{"23 00"} << 0 << freeze << 0;
        QTest::newRow("freeze on a model without it") << "freeze" << 1 << d200 << "" << QStringList{} << 0 << freeze
                                                      << 0;
        QTest::newRow("freeze in 1 W standby") << "freeze" << 1 << l100 << "standby" << QStringList{} << -42 << 0 << 0;
        // For a shown terminal, setSequences also checks the split: 0x06 gives number (6-1)%5+1 =
        // 1 and type (6-1)/5+1 = 2.
        QTest::newRow("input 06") << "input" << 0x06 << l100 << "" << QStringList{"4 06"} << 0 << terminal << 0x06;
        QTest::newRow("input 12 elsewhere is sent as it is") << "input" << 0x12 << l100 << "" << QStringList{"4 12"}
                                                              << 0 << terminal << 0x12;
        // On model codes 08 00 07 xx and 08 01 10 xx, terminal 0x12 goes out as 10, but on 08 01
        // 07 xx it does not. In every case the status keeps the requested 0x12.
        QTest::newRow("input 12 on 08 00 07 xx is sent as 10") << "input" << 0x12 << l100 << "code 08000701"
                                                                << QStringList{"4 10"} << 0 << terminal << 0x12;
        QTest::newRow("input 12 on 08 01 10 xx is sent as 10") << "input" << 0x12 << l100 << "code 08011001"
                                                                << QStringList{"4 10"} << 0 << terminal << 0x12;
        QTest::newRow("input 12 on 08 01 07 xx is sent as it is") << "input" << 0x12 << l100 << "code 08010701"
                                                                   << QStringList{"4 12"} << 0 << terminal << 0x12;
        // INT_MIN goes out as "4 00" but is shown unchanged; because shown is not positive, the
        // number and type split check is skipped.
        QTest::newRow("input, the smallest number a caller can pass") << "input" << int(INT_MIN) << l100 << ""
                                                                      << QStringList{"4 00"} << 0 << terminal
                                                                      << int(INT_MIN);
        QTest::newRow("input in 1 W standby") << "input" << 0x06 << l100 << "standby" << QStringList{} << -42 << 0 << 0;
        QTest::newRow("input, negative reply (2, 3)") << "input" << 0x06 << l100 << "nack" << QStringList{"4 06"}
                                                      << -123 << 0 << 0;
        // On model code 06 00 05 xx, a (1, 1) refusal of terminal 0x21 still counts as completed
        // and 0x21 is shown. The same refusal of 0x06 there, or of 0x21 on another model, ends
        // with -111.
        QTest::newRow("input 21 refused with (1, 1) on 06 00 05 xx: taken")
            << "input" << 0x21 << l100 << "code 06000501 nack11" << QStringList{"4 21"} << 0 << terminal << 0x21;
        QTest::newRow("input 06 refused with (1, 1) on 06 00 05 xx: refused")
            << "input" << 0x06 << l100 << "code 06000501 nack11" << QStringList{"4 06"} << -111 << 0 << 0;
        QTest::newRow("input 21 refused with (1, 1) elsewhere: refused")
            << "input" << 0x21 << l100 << "nack11" << QStringList{"4 21"} << -111 << 0 << 0;
        // A scheduled mute on sends picture, sound and OSD mute on (5, 7, 9) in that order.
        QTest::newRow("scheduled mute on") << "schedule" << 1 << l100 << "" << QStringList{"5", "7", "9"} << 0 << osd
                                           << 1;
        QTest::newRow("scheduled mute off") << "schedule" << 0 << l100 << "muted" << QStringList{"6", "8", "10"} << 0
                                            << pic << 0;
        // With the picture and OSD mute-on flags cleared in the profile, only sound mute on (7) is
        // sent.
        QTest::newRow("scheduled mute on, only sound mute on") << "schedule" << 1 << l100 << "sound only"
                                                               << QStringList{"7"} << 0 << snd << 1;
        QTest::newRow("scheduled mute on without sound mute") << "schedule" << 1 << d200 << "" << QStringList{"5", "9"}
                                                              << 0 << pic << 1;
        // With all three mute-on flags cleared, a scheduled mute on sends nothing and ends with
        // -402; the next row shows that off still sends all three.
        QTest::newRow("scheduled mute on, no mute on") << "schedule" << 1 << l100 << "no mute on" << QStringList{}
                                                       << -402 << 0 << 0;
        QTest::newRow("scheduled mute off, no mute on: off still works") << "schedule" << 0 << l100 << "no mute on"
                                                                         << QStringList{"6", "8", "10"} << 0 << 0 << 0;
        // Even in standby the missing mute flags give -402, so that check comes before the standby
        // check that would give -42.
        QTest::newRow("scheduled mute with no mute, in standby: -402 first")
            << "schedule" << 1 << l100 << "no mute on standby" << QStringList{} << -402 << 0 << 0;
        QTest::newRow("scheduled mute in 1 W standby") << "schedule" << 1 << l100 << "standby" << QStringList{} << -42
                                                       << 0 << 0;
        // Picture mute (5) is taken and shown as 1, sound mute (7) is refused with (2, 3), and OSD
        // mute (9) is never sent.
        QTest::newRow("scheduled mute, negative reply to the second")
            << "schedule" << 1 << l100 << "nack sound" << QStringList{"5", "7"} << -123 << pic << 1;
    }

    // Setup words are matched with contains, so several combine in one row, such as "code 06000501
    // nack11" or "no mute on standby". Only "nack" must match exactly.
    void setSequences()
    {
        QFETCH(QString, command);
        QFETCH(int, value);
        QFETCH(QString, model);
        QFETCH(QString, setup);
        QFETCH(QStringList, requests);
        QFETCH(int, code);
        QFETCH(int, position);
        QFETCH(int, shown);
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(model));
        CSimProjectorModel* sim = rig.Model(id);
        CSimProjectorState& state = sim->State();
        // 15 is the power value these rows call 1 W standby; any other setup starts powered on.
        state.power = setup.contains(QLatin1String("standby")) ? 15 : int(CSimProjectorState::POWER_ON);
        if (setup.contains(QLatin1String("muted")))
            state.pictureMute = state.soundMute = state.osdMute = true;
        if (setup.contains(QLatin1String("frozen")))
            state.freeze = true;
        // The eight hex digits after "code " become the simulated model's four code bytes. The
        // same bytes, packed high byte first, go into the profile, so 08 00 07 01 becomes
        // 0x08000701. The QCOMPARE then confirms that the rig picks that profile for this
        // projector.
        if (setup.startsWith(QLatin1String("code "))) {
            const QByteArray code = QByteArray::fromHex(setup.mid(5, 8).toLatin1());
            sim->Spec().code = code;
            CProfile* profile = nullptr;
            rig.m_Profiles->f_GetProfile(0x4C, 0x10, 0x01, 0x00, &profile);
            // Each byte goes through quint8 before widening, so bytes of 0x80 and above are not
            // sign-extended into the higher bits.
            profile->m_ModelCode = quint32(quint8(code.at(0))) << 24 | quint32(quint8(code.at(1))) << 16
                                   | quint32(quint8(code.at(2))) << 8 | quint8(code.at(3));
            QCOMPARE(rig.ProfileFor(id), profile);
        }
        if (setup.contains(QLatin1String("sound only")))
            rig.SetFlags(id, {SetPicMuteOn, SetOsdMuteOn}, false);
        if (setup.contains(QLatin1String("no mute on")))
            rig.SetFlags(id, {SetPicMuteOn, SetSndMuteOn, SetOsdMuteOn}, false);
        // nack11 is tested first, so "code 06000501 nack11" makes only request 4 answer (1, 1),
        // and the exact "nack" branch is not reached.
        if (setup.contains(QLatin1String("nack11")))
            sim->SetNack(4, 1, 1);
        else if (setup.contains(QLatin1String("nack sound")))
            sim->SetNack(7, 2, 3);
        else if (setup == QLatin1String("nack")) {
            // Every set request, none of the identification.
            for (int r : {2, 3, 4, 5, 6, 7, 8, 9, 10, 23})
                sim->SetNack(r, 2, 3);
        }
        // Created after the setup and before the command, so every count starts at zero for the
        // command under test.
        EngineSpies spies(&rig.m_Engine);

        Run(rig, id, spies, command, value);
        QCOMPARE(rig.RequestTexts(id), IDENTIFY + requests);
        CheckEnd(spies, code);
        // Rows with position 0 have no status to check.
        if (position != 0)
            QCOMPARE(rig.Record(id)->m_Status[position].ToInt(), shown);
        // For 0x12 = 18: (18-1)%5+1 = 3 and (18-1)/5+1 = 4, the same pair that
        // componentTerminalParts checks directly.
        if (position == CProjectorData::StInputTerminal && shown > 0) {
            QCOMPARE(rig.Record(id)->m_Status[CProjectorData::StInputTerminalNumber].ToInt(), (shown - 1) % 5 + 1);
            QCOMPARE(rig.Record(id)->m_Status[CProjectorData::StInputTerminalType].ToInt(), (shown - 1) / 5 + 1);
        }
        // Whether the command completed or failed, the record's step number must be back at 0 and
        // its temporary parameters must be empty.
        QCOMPARE(rig.Record(id)->m_StepNo, 0);
        QVERIFY(rig.Record(id)->m_TempParameters.isEmpty());
    }

    // A projector that writes more after each reply, in writes of its own
    // that reach us only once the next request has gone out: each command
    // still ends with its own reply, and the projector ends as it was asked.
    void bytesAfterEachReplyInLaterWrites_data()
    {
        QTest::addColumn<QList<QByteArray>>("after"); // each written on its own, after the reply
        QTest::newRow("a CR") << QList<QByteArray>{"\r"};
        QTest::newRow("CR, then LF") << QList<QByteArray>{"\r", "\n"};
        QTest::newRow("x, yy, CRLF") << QList<QByteArray>{"x", "yy", "\r\n"};
        // A whole frame that answers no request; the row sends it in three pieces, cut after bytes
        // 2 and 5.
        const QByteArray unasked = MakeSimFrame(0x22, 0x10, "zz");
        QTest::newRow("a frame nobody asked for, in three")
            << QList<QByteArray>{unasked.left(2), unasked.mid(2, 3), unasked.mid(5)};
    }

    // The handler keeps the model's own reply as the first chunk and sends each extra piece as a
    // chunk of its own size. Each piece therefore reaches the engine in a separate write.
    void bytesAfterEachReplyInLaterWrites()
    {
        QFETCH(QList<QByteArray>, after);
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        CSimProjectorModel* model = rig.Model(id);
        rig.Projector(id)->SetHandler([model, after](const QByteArray& request) {
            CSimReply reply = model->Answer(request);
            // Each chunk goes out in a later turn of the simulator's loop.
            reply.chunkSizes << reply.data.size();
            for (const QByteArray& bytes : after) {
                reply.chunkSizes << bytes.size();
                reply.data += bytes;
            }
            return reply;
        });
        EngineSpies spies(&rig.m_Engine);

        // Power on and then power off. A count of exactly one "2" and one "3" shows that no
        // request was sent again because of the trailing bytes.
        Run(rig, id, spies, QStringLiteral("power"), 1);
        QCOMPARE(model->State().power, int(CSimProjectorState::POWER_ON));
        Run(rig, id, spies, QStringLiteral("power"), 0);
        QCOMPARE(spies.completed.count(), 2);
        QCOMPARE(spies.updateError.count(), 0);
        QCOMPARE(model->State().power, int(CSimProjectorState::POWER_STANDBY));
        const QStringList requests = rig.RequestTexts(id);
        QCOMPARE(requests.count(QStringLiteral("2")), 1);
        QCOMPARE(requests.count(QStringLiteral("3")), 1);
    }

    // A projector that sends its reply's class byte alone, a second before
    // the reply: the byte waits for its code byte instead of being handed on
    // as a cut-off reply, so the command that took effect is reported
    // completed and the next one is sent.
    void aStrayClassByteAheadOfTheReply_data()
    {
        QTest::addColumn<bool>("worker");
        QTest::newRow("caller's thread") << false;
        QTest::newRow("worker thread") << true;
    }

    // The same check runs with the engine on the caller's thread and on a worker thread;
    // QVERIFY(rig) stops the test if FleetRig returns null.
    void aStrayClassByteAheadOfTheReply()
    {
        QFETCH(bool, worker);
        std::unique_ptr<EngineTestRig> rig = FleetRig(1, {QStringLiteral("LV-L100")}, 0, worker, 1);
        QVERIFY(rig);
        const int id = rig->m_Records.firstKey();
        CSimProjectorModel* model = rig->Model(id);
        rig->Projector(id)->SetHandler([model](const QByteArray& request) {
            CSimReply reply = model->Answer(request);
            // Only the power-on request, whose frame starts with bytes 02 00, gets the lone 0x22
            // byte. The chunk size of 1 sends that byte first, and the rest follows after a 1000
            // ms gap.
            const bool powerOn = request.startsWith(QByteArray::fromHex("0200"));
            if (powerOn) {
                reply.data.prepend(char(0x22));
                reply.chunkSizes << 1;
                reply.gapMs = 1000;
            }
            return reply;
        });
        EngineSpies spies(&rig->m_Engine);

        Run(*rig, id, spies, QStringLiteral("power"), 1);
        // Power on is reported completed once. After power off, two completions and no error show
        // that the early byte was not taken as a reply of its own.
        QCOMPARE(spies.completed.count(), 1);
        QCOMPARE(model->State().power, int(CSimProjectorState::POWER_ON));
        Run(*rig, id, spies, QStringLiteral("power"), 0);
        QCOMPARE(spies.completed.count(), 2);
        QCOMPARE(spies.error.count(), 0);
        QCOMPARE(model->State().power, int(CSimProjectorState::POWER_STANDBY));
    }

    // A record deleted while one command runs and others wait frees them all
    // (the sanitizer build reports leaks and double frees); reports that come
    // after it find no record and change nothing.
    void deletingARecordWithCommandsQueued()
    {
        // The projector never answers, so the first command stays at its first request while the
        // other two wait behind it.
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        // Never answers, so the first command stays at its first request.
        rig.Projector(id)->SetHandler([](const QByteArray&) { return CSimReply::Silence(); });
        EngineSpies spies(&rig.m_Engine);
        // Three commands are queued at once: a name set, power off and a general data read; only
        // the name set can start.
        rig.m_Engine.SetProjectorName(QStringLiteral("A"), 1, id, FROM, ACT, 93, false);
        rig.m_Engine.SetPower(0, 2, id, FROM, ACT, 2, false);
        rig.m_Engine.GetGeneralData(3, id, FROM, 1, 1, false);
        CProjectorData* record = rig.Record(id);
        // One logged request shows the first command is in flight. One temporary parameter and two
        // pending events match one running command and two waiting ones.
        QTRY_COMPARE(rig.Projector(id)->Requests().size(), 1);
        QCOMPARE(record->m_TempParameters.size(), 1);
        QCOMPARE(record->m_PendingEvents.size(), 2);
        // The record leaves the map before it is deleted, so reports arriving afterwards look up
        // the id and find no record.
        rig.m_Records.remove(id);
        delete record;
        // Gives late reports time to arrive; zero ends means that none of the three commands
        // emitted a signal.
        QTest::qWait(200);
        QCOMPARE(spies.Ends(), 0);
    }

    // Terminal 0x12 on the component-exchanging models: a = 3, b = 4.
    void componentTerminalParts()
    {
        // Uses the same split arithmetic as setSequences, with 0x12 giving 3 and 4.
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        rig.Model(id)->State().power = CSimProjectorState::POWER_ON;
        EngineSpies spies(&rig.m_Engine);
        Run(rig, id, spies, QStringLiteral("input"), 0x12);
        const CVariantParameter* st = rig.Record(id)->m_Status;
        QCOMPARE(st[CProjectorData::StInputTerminalNumber].ToInt(), 3);
        QCOMPARE(st[CProjectorData::StInputTerminalType].ToInt(), 4);
    }

    // The four arguments go to SetGain in order. A sent frame carries five data bytes: the first,
    // the second, the fourth, then the third as a 16-bit value low byte first. For (0, 0xFF, 3,
    // 10) that gives 00 FF 0A 03 00. The last byte is the low byte of the sum of all earlier
    // bytes, 0x124, giving 24.
    void gainSet_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<int>>("arguments"); // first, second, third, fourth
        QTest::addColumn<bool>("standby");
        QTest::addColumn<QByteArray>("frame");     // empty: none sent
        QTest::addColumn<int>("code");
        QTest::newRow("brightness (10, 3)") << "LV-L100" << QList<int>{0, 0xFF, 3, 10} << false
                                            << Hex("03 10 00 00 05 00 FF 0A 03 00 24") << 0;
        QTest::newRow("volume (7, 1)") << "LV-L100" << QList<int>{5, 0, 1, 7} << false
                                       << Hex("03 10 00 00 05 05 00 07 01 00 25") << 0;
        QTest::newRow("a 16-bit value, low byte first") << "LV-L100" << QList<int>{1, 0xFF, 0x1234, 0} << false
                                                        << Hex("03 10 00 00 05 01 FF 00 34 12 5E") << 0;
        QTest::newRow("volume on a model without it") << "LV-D200" << QList<int>{5, 0, 1, 7} << false << QByteArray()
                                                      << 0;
        // Kind 6 sends no frame, yet the command still ends with code 0.
        QTest::newRow("kind 6 is never sent") << "LV-L100" << QList<int>{6, 0, 1, 7} << false << QByteArray() << 0;
        // Standby sends no frame and ends with -42.
        QTest::newRow("in 1 W standby") << "LV-L100" << QList<int>{0, 0xFF, 3, 10} << true << QByteArray() << -42;
    }

    void gainSet()
    {
        QFETCH(QString, model);
        QFETCH(QList<int>, arguments);
        QFETCH(bool, standby);
        QFETCH(QByteArray, frame);
        QFETCH(int, code);
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(model));
        rig.Model(id)->State().power = standby ? 15 : int(CSimProjectorState::POWER_ON);
        EngineSpies spies(&rig.m_Engine);
        QCOMPARE(rig.m_Engine.SetGain(arguments.at(0), arguments.at(1), arguments.at(2), arguments.at(3), 8, id, FROM,
                                      ACT, 24, false),
                 0);
        QTRY_COMPARE(spies.Ends(), 1);
        CheckEnd(spies, code);
        const QList<QByteArray> sent = rig.Projector(id)->Requests();
        // Two requests are only the identification, and a third is the set frame, which must match
        // the row exactly.
        QCOMPARE(sent.size(), frame.isEmpty() ? 2 : 3);
        if (!frame.isEmpty())
            QCOMPARE(sent.last(), frame);
    }

    // Each key is its kind times 256, and the kind appears as the second field of the request: 256
    // gives "19 01 00 01" and 1280 gives "19 05 00 01".
    void gainGet_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("requests"); // after the identification
        QTest::addColumn<int>("code");
        QTest::newRow("picture and volume, newer form") << QList<int>{0, 256, 1280} << ""
                                                        << QStringList{"19 00 00 01", "19 01 00 01", "19 05 00 01"} << 0;
        // Clearing UseNewCommandReqGainParameter switches the read from request 19 to request 18
        // with the same fields.
        QTest::newRow("first form") << QList<int>{768} << "old" << QStringList{"18 03 00 01"} << 0;
        // With ReqGainVolume cleared, key 1280 gets no request, and its current value reads 0 even
        // though the record held 55 before.
        QTest::newRow("volume not readable: zeros, no request") << QList<int>{0, 1280} << "novolume"
                                                                << QStringList{"19 00 00 01"} << 0;
        // Key 1536 (kind 6) gets no request, but gainGet still expects an entry of kind 6 with
        // maximum 0.
        QTest::newRow("kind 6 never") << QList<int>{1536, 512} << "" << QStringList{"19 02 00 01"} << 0;
        QTest::newRow("in 1 W standby") << QList<int>{0} << "standby" << QStringList{} << -42;
        QTest::newRow("negative reply ends") << QList<int>{0, 256} << "nack" << QStringList{"19 00 00 01"} << -123;
        // Request 19 is answered with a frame of only three data bytes. The read ends with -402,
        // and key 0 stays unset although m_ReceivedGainInfo held 55 for it before.
        QTest::newRow("short reply ends, the old value is not shown")
            << QList<int>{0, 256} << "short" << QStringList{"19 00 00 01"} << -402;
    }

    void gainGet()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, setup);
        QFETCH(QStringList, requests);
        QFETCH(int, code);
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        CSimProjectorState& state = rig.Model(id)->State();
        state.power = setup == QLatin1String("standby") ? 15 : int(CSimProjectorState::POWER_ON);
        // Values the simulator reports and the reads must bring into the record: current 77 for
        // key 0, minimum -10 for 768 and current 9 for 1280.
        state.gains[0].current = 77;
        state.gains[768].minimum = -10;
        state.gains[1280].current = 9;
        if (setup == QLatin1String("old"))
            rig.SetFlags(id, {UseNewCommandReqGainParameter}, false);
        if (setup == QLatin1String("novolume"))
            rig.SetFlags(id, {ReqGainVolume}, false);
        if (setup == QLatin1String("nack"))
            rig.Model(id)->SetNack(19, 2, 3);
        if (setup == QLatin1String("short")) {
            CSimProjectorModel* model = rig.Model(id);
            rig.Projector(id)->SetHandler([model](const QByteArray& frame) {
                if (CSimProjectorModel::RequestIndex(frame) == 19)
                    return CSimReply::Answer(MakeSimFrame(0x23, 0x05, Hex("02 10 00")));
                return model->Answer(frame);
            });
        }
        CProjectorData* record = rig.Record(id);
        // Earlier values that a read must replace.
        record->m_GainInfo.value(1280)->m_Current.FromInt(55);
        record->m_ReceivedGainInfo.value(0)->m_Current.FromInt(55);
        EngineSpies spies(&rig.m_Engine);
        // Called with cache false, so every readable key is requested even if it is already known.
        QCOMPARE(rig.m_Engine.GetGain(keys, 8, id, FROM, 1, 9, false), 0);
        QTRY_COMPARE(spies.Ends(), 1);
        CheckEnd(spies, code);
        QCOMPARE(rig.RequestTexts(id), IDENTIFY + requests);
        if (code != 0) {
            QVERIFY(!record->m_GainInfo.value(0)->m_Current.IsSet());
            return;
        }
        if (keys.contains(0))
            QCOMPARE(record->m_GainInfo.value(0)->m_Current.ToInt(), 77);
        if (keys.contains(768))
            QCOMPARE(record->m_GainInfo.value(768)->m_Min.ToInt(), -10);
        if (keys.contains(1280)) {
            const CGainInfo* volume = record->m_GainInfo.value(1280);
            QCOMPARE(volume->m_Kind.ToInt(), 5);
            QCOMPARE(volume->m_Current.ToInt(), setup == QLatin1String("novolume") ? 0 : 9);
        }
        if (keys.contains(1536)) {
            const CGainInfo* other = record->m_GainInfo.value(1536);
            QVERIFY(other != nullptr);
            QCOMPARE(other->m_Kind.ToInt(), 6);
            QCOMPARE(other->m_Max.ToInt(), 0);
        }
    }

    // No keys, or every listed value known with the cache flag: nothing is
    // sent, not even the identification.
    void gainGetAtOnce_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("cache");
        QTest::addColumn<int>("sent");
        QTest::newRow("no keys") << QList<int>{} << false << 0;
        QTest::newRow("cached, all known") << QList<int>{0, 256} << true << 0;
        // Without the cache flag, four requests go out: the two identification requests and one
        // read for each key.
        QTest::newRow("not cached") << QList<int>{0, 256} << false << 4;
    }

    void gainGetAtOnce()
    {
        QFETCH(QList<int>, keys);
        QFETCH(bool, cache);
        QFETCH(int, sent);
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        rig.Model(id)->State().power = CSimProjectorState::POWER_ON;
        EngineSpies spies(&rig.m_Engine);
        QCOMPARE(rig.m_Engine.GetGain(keys, 8, id, FROM, 1, 9, cache), 0);
        QTRY_COMPARE(spies.Ends(), 1);
        QCOMPARE(spies.completed.count(), 1);
        QCOMPARE(spies.timing.count(), 1);
        QCOMPARE(rig.Requests(id).size(), sent);

        // A cached read of a value whose state was cleared asks again.
        if (cache) {
            // Clearing the set state of key 256's default makes the cached read send all four
            // requests again, even though key 0 is still known.
            rig.Record(id)->m_GainInfo.value(256)->m_Default.ClearSetState(false);
            QCOMPARE(rig.m_Engine.GetGain(keys, 9, id, FROM, 1, 9, cache), 0);
            QTRY_COMPARE(spies.Ends(), 2);
            QCOMPARE(rig.Requests(id).size(), 4);
        }
    }

    // A set is followed by a read-back (26) when the model allows it; the shown column is what the
    // record must hold afterwards.
    void projectorName_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("code");
        QTest::newRow("set and read back") << "LV-L100" << "" << "PJ1" << QStringList{"28", "26"} << "PJ1" << 0;
        // The projector keeps only the first 17 bytes, and the read-back shows exactly those.
        QTest::newRow("cut at 17 bytes on the projector") << "LV-L100" << "" << "Projector-Hall-A-North"
                                                          << QStringList{"28", "26"} << "Projector-Hall-A-" << 0;
        // This model cannot set the name, so only the read (26) goes out and the simulator's own
        // "PJ-1" is shown, not the requested name.
        QTest::newRow("model cannot set it: read only") << "LV-E300" << "" << "PJ1" << QStringList{"26"} << "PJ-1" << 0;
        // With ReqProjectorName cleared, no read follows the set, and the earlier "old" is
        // replaced by an empty value.
        QTest::newRow("model cannot read it: shown empty") << "LV-L100" << "noread" << "PJ1" << QStringList{"28"} << ""
                                                           << 0;
        QTest::newRow("in 1 W standby") << "LV-L100" << "standby" << "PJ1" << QStringList{} << "" << -42;
        QTest::newRow("negative reply to the set") << "LV-L100" << "nack" << "PJ1" << QStringList{"28"} << "" << -123;
    }

    void projectorName()
    {
        QFETCH(QString, model);
        QFETCH(QString, setup);
        QFETCH(QString, name);
        QFETCH(QStringList, requests);
        QFETCH(QString, shown);
        QFETCH(int, code);
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(model));
        rig.Model(id)->State().power = setup == QLatin1String("standby") ? 15 : int(CSimProjectorState::POWER_ON);
        if (setup == QLatin1String("noread"))
            rig.SetFlags(id, {ReqProjectorName}, false);
        if (setup == QLatin1String("nack"))
            rig.Model(id)->SetNack(28, 2, 3);
        CProjectorData* record = rig.Record(id);
        // A previous value that each row must see replaced, or cleared on an error.
        record->m_Status[CProjectorData::StProjectorName].FromString(QStringLiteral("old"));
        EngineSpies spies(&rig.m_Engine);
        QCOMPARE(rig.m_Engine.SetProjectorName(name, 8, id, FROM, ACT, 93, false), 0);
        QTRY_COMPARE(spies.Ends(), 1);
        CheckEnd(spies, code);
        QCOMPARE(rig.RequestTexts(id), IDENTIFY + requests);
        // The third request is the set frame. Its 0x12 = 18 data bytes are one leading byte and
        // then the name, padded with zeros to 17 bytes, followed by one final byte.
        if (requests.contains(QStringLiteral("28")) && name == QLatin1String("PJ1"))
            QCOMPARE(rig.Projector(id)->Requests().at(2),
                     Hex("03 B1 00 00 12 2C 50 4A 31 00 00 00 00 00 00 00 00 00 00 00 00 00 00 BD"));
        const CVariantParameter& v = record->m_Status[CProjectorData::StProjectorName];
        if (code == 0) {
            QCOMPARE(v.ToString(), shown);
            QVERIFY(v.IsSet());
        } else {
            // Not known any more: the next cached update asks again.
            QVERIFY(!v.IsSet());
        }
    }
};

// Runs the tests without a GUI application object; the .moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_CCommandFunctionsSet)
#include "tst_CCommandFunctionsSet.moc"
