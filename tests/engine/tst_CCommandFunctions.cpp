/*
 * Exercises the CCommandFunctions engine against simulated projectors as a Qt test. Each test
 * builds an EngineTestRig, adds one or more records from a model spec, and attaches EngineSpies to
 * the engine before issuing commands. It then waits on the event loop with QTRY, because results
 * arrive asynchronously. It checks the argument lists of the spied signals, the sequence of
 * request indexes the simulated projector received, and the fields left in the record. Data-driven
 * tests pair a `_data` slot, which adds one row per case, with the test slot that fetches those
 * columns.
 */
#include <QtTest>

#include "CProfile.h"
#include "EngineTestData.h"
#include "EngineTestRig.h"
#include "SimFrame.h"

namespace {

// Caller-side values passed to every command; the engine hands them back in the same positions of
// its result signals, so each check can recognise its own command.
const int FROM = 1;
const int ACT = 2;
const int CMD_POWER = 2;

// Turns a spy's argument list into ints so a whole signal compares against one QList literal; any
// non-numeric argument becomes 0 through toInt.
QList<int> Ints(const QList<QVariant>& args)
{
    QList<int> out;
    for (const QVariant& v : args)
        out << v.toInt();
    return out;
}

} // namespace

// Each private slot runs as one test function; every test builds its own rig, so no engine or
// record state carries over between tests.
class tst_CCommandFunctions : public QObject
{
    Q_OBJECT
private slots:
    // One row per shipped model, holding its name and its four code bytes packed big-endian into a
    // quint32.
    void identificationWithShippedProfiles_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<quint32>("code");
        for (const CSimModelSpec& spec : CSimModelSpec::ShippedModels()) {
            // Each byte is cut to eight bits with quint8 before widening, then shifted into place;
            // for example, bytes 12 34 56 78 (hex) pack to 0x12345678.
            const quint32 code = quint32(quint8(spec.code.at(0))) << 24 | quint32(quint8(spec.code.at(1))) << 16
                                 | quint32(quint8(spec.code.at(2))) << 8 | quint32(quint8(spec.code.at(3)));
            QTest::newRow(qPrintable(spec.name)) << spec.name << code;
        }
    }

    // A first power-on against each shipped model must run a full identification and end in one
    // completed command with the profile matched.
    void identificationWithShippedProfiles()
    {
        QFETCH(QString, model);
        QFETCH(quint32, code);
        EngineTestRig rig;
        QVERIFY(rig.ProfilesLoaded());
        const int id = rig.Add(CSimModelSpec::Shipped(model));
        QVERIFY(id > 0);
        // The spies are attached after Add and before the command, so they count only this
        // command's signals.
        EngineSpies spies(&rig.m_Engine);

        // A return of 0 means the call was accepted; the outcome comes later through signals.
        QCOMPARE(rig.m_Engine.SetPower(1, 77, id, FROM, ACT, CMD_POWER, false), 0);
        // Ends counts every kind of ending, so this wait also stops on an error; the next line
        // then requires that the ending was a completion.
        QTRY_COMPARE(spies.Ends(), 1);
        QCOMPARE(spies.completed.count(), 1);
        // A completion carries the second SetPower argument first, then id, FROM, ACT and the
        // command; the timing signal orders its arguments differently.
        QCOMPARE(Ints(spies.completed.at(0)), (QList<int>{77, id, FROM, ACT, CMD_POWER}));
        QCOMPARE(Ints(spies.timing.at(0)), (QList<int>{CMD_POWER, FROM, ACT, id}));
        QCOMPARE(spies.updateError.count(), 0);
        // Model information, common status, then the command's own frame.
        QCOMPARE(rig.Requests(id), (QList<int>{29, 31, 2}));

        CProjectorData* record = rig.Record(id);
        QCOMPARE(record->m_ConnectState, CProjectorData::CONNECT_STATE_CONNECTED);
        QCOMPARE(record->m_EngineFlags[CCommandFunctions::FLAG_PROFILE_FOUND], quint8(1));
        QVERIFY(record->m_Profile != nullptr);
        // A six-digit profile code matches any fourth byte.
        const quint32 mask = record->m_Profile->m_ModelCodeLength == 6 ? 0xFFFFFF00u : 0xFFFFFFFFu;
        QCOMPARE(record->m_Profile->m_ModelCode & mask, code & mask);
        QCOMPARE(record->m_Status[CProjectorData::StModelName].ToString(), model);
        QCOMPARE(record->m_Status[CProjectorData::StModelCode1].ToUChar(), quint8(code >> 24));
        // The step number back at 0 and emptied temporary parameters show the sequence left no
        // state behind.
        QCOMPARE(record->m_StepNo, 0);
        QVERIFY(record->m_TempParameters.isEmpty());
        QCOMPARE(rig.Model(id)->State().power, int(CSimProjectorState::POWER_ON));
    }

    // Values set in the simulated state before the command must show up in the record's status
    // fields after identification.
    void commonStatusReachesTheRecord()
    {
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        CSimProjectorState& state = rig.Model(id)->State();
        state.power = CSimProjectorState::POWER_ON;
        state.inputTerminal = 0x1A;
        state.pictureMute = true;
        state.osdMute = true;
        state.freeze = true;
        EngineSpies spies(&rig.m_Engine);

        // The power-on itself is incidental here; the common status read during identification
        // fills the fields checked below.
        rig.m_Engine.SetPower(1, 0, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.completed.count(), 1);
        // m_Status is indexed by status ids as a plain array of CVariantParameter.
        const CVariantParameter* st = rig.Record(id)->m_Status;
        QCOMPARE(st[CProjectorData::StPowerStatus].ToInt(), 1);
        // The expected values include ones the test never set, such as the indicator, sound mute
        // and low power standby, so they show what the engine reports for this simulated state.
        QCOMPARE(st[CProjectorData::StPowerIndicator].ToInt(), 255);
        QCOMPARE(st[CProjectorData::StInputTerminal].ToInt(), 0x1A);
        QCOMPARE(st[CProjectorData::StPictureMute].ToInt(), 1);
        QCOMPARE(st[CProjectorData::StSoundMute].ToInt(), 0);
        QCOMPARE(st[CProjectorData::StOsdMute].ToInt(), 1);
        QCOMPARE(st[CProjectorData::StFreeze].ToBool(), true);
        QCOMPARE(st[CProjectorData::StLowPowerStandby].ToBool(), false);
        QVERIFY(st[CProjectorData::StStatusValid].ToBool());
    }

    // Rows give whether the unlisted model reports the engine's own maker, the simulated power
    // status, the expected request indexes, and the expected result (0 means completed).
    void unlistedModel_data()
    {
        QTest::addColumn<bool>("ownMaker");
        QTest::addColumn<int>("power");
        QTest::addColumn<QList<int>>("requests");
        QTest::addColumn<int>("code");
        QTest::newRow("own maker: accepted") << true << 0 << QList<int>{29, 31, 32, 2} << 0;
        // Another maker is refused only after the maker request (32) is answered, so no command
        // frame follows.
        QTest::newRow("other maker: not identified") << false << 0 << QList<int>{29, 31, 32} << -43;
        // Power statuses 15 and 16 stop the sequence right after the common status, before any
        // maker request.
        QTest::newRow("in 1 W standby: not identified, no maker request")
            << true << 15 << QList<int>{29, 31} << -43;
        QTest::newRow("power status 16 is 1 W standby too") << true << 16 << QList<int>{29, 31} << -43;
    }

    // An unlisted model never sets the profile-found flag; it is accepted only through the
    // fallback profile, otherwise the command fails.
    void unlistedModel()
    {
        QFETCH(bool, ownMaker);
        QFETCH(int, power);
        QFETCH(QList<int>, requests);
        QFETCH(int, code);
        EngineTestRig rig;
        // Setting the power after Add but before the command lets the row pick what the common
        // status reports.
        const int id = rig.Add(CSimModelSpec::Unlisted(ownMaker));
        rig.Model(id)->State().power = power;
        EngineSpies spies(&rig.m_Engine);

        rig.m_Engine.SetPower(1, 5, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.Ends(), 1);
        QCOMPARE(rig.Requests(id), requests);
        CProjectorData* record = rig.Record(id);
        QCOMPARE(record->m_EngineFlags[CCommandFunctions::FLAG_PROFILE_FOUND], quint8(0));
        if (code == 0) {
            QCOMPARE(spies.completed.count(), 1);
            QCOMPARE(record->m_ConnectState, CProjectorData::CONNECT_STATE_CONNECTED);
            QCOMPARE(record->m_EngineFlags[CCommandFunctions::FLAG_IDENTIFIED], quint8(1));
            // The fallback profile stands in for the model.
            QVERIFY(record->m_Profile != nullptr);
            QVERIFY(record->m_Profile->m_Dummy);
        } else {
            QCOMPARE(spies.error.count(), 1);
            // Error arguments lead with the result code, followed by the same values that a
            // completion carries.
            QCOMPARE(Ints(spies.error.at(0)), (QList<int>{code, 5, id, FROM, ACT, CMD_POWER}));
            QCOMPARE(spies.updateError.count(), 1);
            // The updateError layout is: message, record address, code, then the command, FROM,
            // ACT and id.
            const QList<QVariant> e = spies.updateError.at(0);
            QCOMPARE(e.at(0).toString(), QStringLiteral("Error"));
            QCOMPARE(e.at(1).toString(), record->m_Address);
            QCOMPARE(e.at(2).toInt(), code);
            QCOMPARE(Ints(e.mid(3)), (QList<int>{CMD_POWER, FROM, ACT, id}));
            // After a refused identification the connect state is back to 0.
            QCOMPARE(record->m_ConnectState, 0);
        }
    }

    // Each row injects one fault at one request index and expects the code, the updateError
    // message and the requests sent up to and including the faulty one.
    void replyFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("requests");
        QTest::newRow("wrong echo of the common status") << "echo" << 31 << -402 << "Error" << QList<int>{29, 31};
        // A frame with another code byte answers another request: the link
        // drops it, and nothing answers this one within the response time.
        QTest::newRow("other code byte in the reply") << "code" << 2 << -21 << "Error" << QList<int>{29, 31, 2};
        // A bad checksum on the very first request stops the sequence there.
        QTest::newRow("bad checksum") << "checksum" << 29 << -401 << "Error" << QList<int>{29};
        QTest::newRow("negative reply (2, 3)") << "nack" << 2 << -123 << "Nack received." << QList<int>{29, 31, 2};
        QTest::newRow("negative reply to the model request") << "nack" << 29 << -123 << "Nack received."
                                                             << QList<int>{29};
    }

    // A single injected reply fault must end the command with one result and one updateError, and
    // no request may follow the faulty one.
    void replyFaults()
    {
        QFETCH(QString, fault);
        QFETCH(int, request);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QList<int>, requests);
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        CSimProjectorModel* model = rig.Model(id);
        if (fault == QLatin1String("echo"))
            model->SetWrongEcho(request);
        else if (fault == QLatin1String("code"))
            model->SetWrongCode(request);
        else if (fault == QLatin1String("checksum"))
            model->SetBadChecksum(request);
        else
            model->SetNack(request, 2, 3);
        // The fault is set on the model before spying and sending, so it applies from the first
        // matching request.
        EngineSpies spies(&rig.m_Engine);

        rig.m_Engine.SetPower(1, 9, id, FROM, ACT, CMD_POWER, false);
        // The ten-second timeout is longer than the QTRY default of five seconds, leaving room for
        // the row that ends only when the response time runs out.
        QTRY_COMPARE_WITH_TIMEOUT(spies.Ends(), 1, 10000);
        // A negative reply ends through the nack signal, not the error signal, yet still produces
        // one updateError.
        if (fault == QLatin1String("nack")) {
            QCOMPARE(Ints(spies.nack.at(0)), (QList<int>{code, 9, id, FROM, ACT, CMD_POWER}));
        } else {
            QCOMPARE(spies.error.count(), 1);
            QCOMPARE(spies.error.at(0).at(0).toInt(), code);
        }
        QCOMPARE(spies.updateError.count(), 1);
        QCOMPARE(spies.updateError.at(0).at(0).toString(), message);
        QCOMPARE(spies.updateError.at(0).at(2).toInt(), code);
        QCOMPARE(rig.Requests(id), requests);
        // The step number is back at 0 whichever way the command ended.
        QCOMPARE(rig.Record(id)->m_StepNo, 0);
    }

    // An identification reply too short for its layout answers nothing: the
    // values of an earlier identification must not stand in for it.
    void shortIdentificationReplies_data()
    {
        // Rows give the request index whose reply is replaced, the raw reply bytes, and the
        // requests expected in the second run.
        QTest::addColumn<int>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<int>>("requests");
        QTest::newRow("model information without data") << 29 << Hex("20 BF 00 00 00 DF") << QList<int>{29};
        // Thirteen zero data bytes is one short of what the row name calls the layout, so the
        // layout needs fourteen.
        QTest::newRow("model information one byte short")
            << 29 << MakeSimFrame(0x20, 0xBF, QByteArray(13, '\0')) << QList<int>{29};
        QTest::newRow("common status with only its echo") << 31 << Hex("20 BF 00 00 01 02 E2") << QList<int>{29, 31};
        QTest::newRow("common status without data") << 31 << Hex("20 BF 00 00 00 DF") << QList<int>{29, 31};
        // Likewise, forty-nine bytes is one short of a fifty-byte maker layout.
        QTest::newRow("maker information one byte short")
            << 32 << MakeSimFrame(0x21, 0xD3, QByteArray(49, '\0')) << QList<int>{29, 31, 32};
    }

    // The first run identifies fully and stores values; the second, with one short reply, must
    // fail with -402 instead of reusing those values.
    void shortIdentificationReplies()
    {
        QFETCH(int, request);
        QFETCH(QByteArray, reply);
        QFETCH(QList<int>, requests);
        EngineTestRig rig;
        // Unlisted, so the maker is asked; a first power-on identifies it fully.
        const int id = rig.Add(CSimModelSpec::Unlisted(true));
        EngineSpies spies(&rig.m_Engine);
        rig.m_Engine.SetPower(1, 1, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.completed.count(), 1);
        // Clearing the request log makes the checked list cover only the second run.
        rig.Projector(id)->ClearRequests();

        CSimProjectorModel* model = rig.Model(id);
        // Only the chosen request index gets the replacement reply; every other request keeps the
        // model's normal answer.
        rig.Projector(id)->SetHandler([model, request, reply](const QByteArray& frame) {
            return CSimProjectorModel::RequestIndex(frame) == request ? CSimReply::Answer(reply) : model->Answer(frame);
        });
        // The power-off must fail, so the simulated projector stays on, which proves its frame was
        // never sent.
        rig.m_Engine.SetPower(0, 2, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.Ends(), 2);
        QCOMPARE(Ints(spies.error.at(0)), (QList<int>{-402, 2, id, FROM, ACT, CMD_POWER}));
        QCOMPARE(rig.Requests(id), requests);
        QCOMPARE(rig.Model(id)->State().power, int(CSimProjectorState::POWER_ON));
    }

    // A projector that sends bytes after each complete reply (a line end):
    // the reply is judged on its own length, whether the bytes come in one
    // segment or the reply is split and the extra bytes come with its end.
    void bytesAfterAReply_data()
    {
        // Rows give the bytes appended after every reply and whether the reply is delivered in two
        // segments.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("split");
        QTest::newRow("CR, one segment") << QByteArray("\r") << false;
        QTest::newRow("CR, two segments") << QByteArray("\r") << true;
        QTest::newRow("CR LF, one segment") << QByteArray("\r\n") << false;
        QTest::newRow("a whole second frame, one segment") << Hex("20 85 00 00 01 00 A6") << false;
    }

    // The added bytes after each reply must neither break the current command nor be taken as the
    // next command's reply.
    void bytesAfterAReply()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, split);
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        CSimProjectorModel* model = rig.Model(id);
        rig.Projector(id)->SetHandler([model, extra, split](const QByteArray& frame) {
            CSimReply reply = model->Answer(frame);
            if (split) {
                // The size is taken before the extra bytes are appended, so the first segment
                // holds all but the last reply byte; for a 7-byte reply that is 6 bytes, and the
                // rest follows 20 ms later.
                reply.chunkSizes = {reply.data.size() - 1};
                reply.gapMs = 20;
            }
            reply.data += extra;
            return reply;
        });
        EngineSpies spies(&rig.m_Engine);
        rig.m_Engine.SetPower(1, 9, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.Ends(), 1);
        QCOMPARE(spies.error.count(), 0);
        QCOMPARE(spies.completed.count(), 1);
        QCOMPARE(rig.Requests(id), (QList<int>{29, 31, 2}));
        QCOMPARE(rig.Model(id)->State().power, int(CSimProjectorState::POWER_ON));
        // Nothing of what came after the last reply reaches the next command.
        rig.m_Engine.SetPower(0, 10, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.Ends(), 2);
        QCOMPARE(spies.completed.count(), 2);
    }

    // Calls the maker-info update directly on a bare record, without a rig or a connection.
    void makerFieldsReachTheRecord()
    {
        CProjectorData record(nullptr, 1);
        CVariantParameter* st = record.m_Status;
        // A distinct fill byte for each raw field shows that each one lands in its own status
        // field and none is swapped.
        st[CCommandFunctions::RawMakerField1].FromByteArray(QByteArray(16, 'a'));
        st[CCommandFunctions::RawMakerField2].FromByteArray(QByteArray(16, 'b'));
        st[CCommandFunctions::RawMakerField3].FromByteArray(QByteArray(16, 'c'));
        CCommandFunctions::f_OEMInfoUpdate(&record);
        QCOMPARE(st[CProjectorData::StOemInfo].ToByteArray(), QByteArray(16, 'a'));
        QCOMPARE(st[CProjectorData::StMakerId].ToByteArray(), QByteArray(16, 'b'));
        QCOMPARE(st[CProjectorData::StMakerField3].ToByteArray(), QByteArray(16, 'c'));
    }

    void deletedRecordIsForgotten_data()
    {
        QTest::addColumn<bool>("stopFirst"); // as the data hub deletes a projector
        QTest::newRow("stopped, then deleted") << true;
        QTest::newRow("deleted, then its disconnection is reported") << false;
    }

    // What the engine keeps per projector id goes with the record, so a new
    // record under the same id starts afresh.
    void deletedRecordIsForgotten()
    {
        // Whether the record is stopped then deleted, or deleted and then reported disconnected,
        // the engine's per-id return parameter must go away.
        QFETCH(bool, stopFirst);
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        EngineSpies spies(&rig.m_Engine);
        rig.m_Engine.SetPower(1, 1, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.completed.count(), 1);
        // A completed command leaves a return parameter kept for this id.
        QVERIFY(rig.m_Engine.f_HasReturnParameter(id));

        if (stopFirst)
            QCOMPARE(rig.m_Engine.Stop(0, id, 0, 0, 0, false), 0);
        // take removes the record from the map the engine reads and returns it, and delete frees
        // it.
        delete rig.m_Records.take(id);
        if (!stopFirst)
            rig.m_Engine.f_OnDisconnected(QDateTime::currentDateTime(), QString(), QString(), id);
        // QTRY is used because the cleanup may run later on the event loop.
        QTRY_VERIFY(!rig.m_Engine.f_HasReturnParameter(id));
    }

    // A record deleted and another made under its id before the engine's next
    // check: what the engine kept for the old one must not hold back the new
    // one's results (a command that never ends blocks every later one).
    void reusedIdStartsAfresh()
    {
        // Replacing the record under the same id must not leave the old record's kept state
        // blocking the new record's command.
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        EngineSpies spies(&rig.m_Engine);
        rig.m_Engine.SetPower(1, 1, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.completed.count(), 1);
        QVERIFY(rig.m_Engine.f_HasReturnParameter(id));

        // Replaced within one turn of the event loop: no check runs between.
        std::unique_ptr<CProjectorData> old(rig.m_Records.take(id));
        // The fresh record copies the profile list, address and port so it reaches the same
        // simulated projector.
        auto* fresh = new CProjectorData(old->m_ProfileList, id);
        fresh->m_Address = old->m_Address;
        fresh->m_Port = old->m_Port;
        rig.m_Records.insert(id, fresh);
        old.reset();

        rig.m_Engine.SetPower(0, 2, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.Ends(), 2);
        QCOMPARE(spies.completed.count(), 2);
        // The second completion carries request 2, so the new record's own command ended rather
        // than a leftover.
        QCOMPARE(spies.completed.at(1).at(0).toInt(), 2);
    }

    // A refused TCP connection ends the command with -301 and resets the connect state to 0.
    void socketErrorIsACommunicationError()
    {
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        QVERIFY(rig.Projector(id)->SetConnectMode(CSimulatedProjector::CONNECT_REFUSE));
        EngineSpies spies(&rig.m_Engine);

        rig.m_Engine.SetPower(1, 3, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.Ends(), 1);
        QCOMPARE(Ints(spies.error.at(0)), (QList<int>{-301, 3, id, FROM, ACT, CMD_POWER}));
        QCOMPARE(spies.updateError.at(0).at(0).toString(), QStringLiteral("Error"));
        QCOMPARE(spies.updateError.at(0).at(2).toInt(), -301);
        QCOMPARE(rig.Record(id)->m_ConnectState, 0);
    }

    // A refused connection ends the commands waiting behind the first one
    // too: each with its own result, none silently lost.
    void refusedConnectionEndsEveryWaitingCommand()
    {
        // Three commands are queued before the refusal arrives; each must end with its own
        // arguments.
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        QVERIFY(rig.Projector(id)->SetConnectMode(CSimulatedProjector::CONNECT_REFUSE));
        EngineSpies spies(&rig.m_Engine);

        rig.m_Engine.SetPower(1, 3, id, FROM, ACT, CMD_POWER, false);
        // A different FROM value (3) and a GetGeneralData call make each error list
        // distinguishable; for example, the third carries {-301, 5, id, FROM, 1, 1}.
        rig.m_Engine.SetPower(0, 4, id, 3, ACT, CMD_POWER, false);
        rig.m_Engine.GetGeneralData(5, id, FROM, 1, 1, false);
        QTRY_COMPARE(spies.Ends(), 3);
        QCOMPARE(spies.error.count(), 3);
        QCOMPARE(Ints(spies.error.at(0)), (QList<int>{-301, 3, id, FROM, ACT, CMD_POWER}));
        QCOMPARE(Ints(spies.error.at(1)), (QList<int>{-301, 4, id, 3, ACT, CMD_POWER}));
        QCOMPARE(Ints(spies.error.at(2)), (QList<int>{-301, 5, id, FROM, 1, 1}));
        QCOMPARE(spies.updateError.count(), 3);
        // Nothing stays queued and the step number is reset, so the record is ready for a later
        // command.
        QVERIFY(rig.Record(id)->m_PendingEvents.isEmpty());
        QCOMPARE(rig.Record(id)->m_StepNo, 0);

        // A later command tries the connection afresh and runs once it works.
        QVERIFY(rig.Projector(id)->SetConnectMode(CSimulatedProjector::CONNECT_ACCEPT));
        rig.m_Engine.SetPower(1, 6, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.completed.count(), 1);
        QCOMPARE(spies.Ends(), 4);
    }

    // A reply that comes when its request was given up updates the record but
    // never reaches the command that runs; a broken one is only dropped.
    void lateRepliesNeverReachTheRunningCommand()
    {
        // Frames fed in while a command waits for an unanswered request may update the record, but
        // must not end that command.
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        CSimProjectorModel* model = rig.Model(id);
        CSimulatedProjector* projector = rig.Projector(id);
        // Identification is answered; the power request is not.
        projector->SetHandler([model](const QByteArray& request) {
            // Request 2 is the power-on frame, so identification completes and the command then
            // waits with no answer.
            return CSimProjectorModel::RequestIndex(request) == 2 ? CSimReply::Silence() : model->Answer(request);
        });
        EngineSpies spies(&rig.m_Engine);
        rig.m_Engine.SetPower(1, 1, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(rig.Requests(id).size(), 3);
        CProjectorData* record = rig.Record(id);
        // These waits make sure the power frame has gone out and the engine sits at step 6 before
        // the late frames are fed in.
        QTRY_COMPARE(record->m_SendFrame.at(1), char(0x00));
        QTRY_COMPARE(record->m_StepNo, 6);

        // Every late frame is stamped a minute in the past, before the running request was sent.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
        const QString address = record->m_Address;
        QByteArray name = model->ReplyFrame(MakeSimFrame(0x03, 0xB0, QByteArray("\x2C", 1)));
        // Fed straight into the engine's receive handler, bypassing the simulated socket.
        rig.m_Engine.f_OnReceived(before, address, name, id);
        // The late name reply still updates the record's raw status.
        QCOMPARE(record->m_Status[CCommandFunctions::RawProjectorName].ToString(), QStringLiteral("PJ-1"));

        // A late power acknowledgement would end the command if it got through.
        rig.m_Engine.f_OnReceived(before, address, QByteArray::fromHex("220000000022"), id);
        QByteArray badSum = QByteArray::fromHex("220000000023");
        rig.m_Engine.f_OnReceived(before, address, badSum, id);
        rig.m_Engine.f_OnReceived(before, address, QByteArray::fromHex("2200000001"), id);
        rig.m_Engine.f_OnReceived(before, address, QByteArray::fromHex("A200000002020000"), id);
        QTest::qWait(50);
        // None of the power-shaped frames, whole or broken, ended the command or raised an error,
        // and the step number did not move.
        QCOMPARE(spies.Ends(), 0);
        QCOMPARE(spies.updateError.count(), 0);
        QCOMPARE(record->m_StepNo, 6);

        // The command still ends by its own means: here, the user stops it.
        QCOMPARE(rig.m_Engine.Stop(0, id, FROM, 0, CMD_POWER, false), 0);
        QTRY_COMPARE(spies.canceled.count(), 1);
        QCOMPARE(Ints(spies.canceled.at(0)), (QList<int>{1, id, FROM, ACT, CMD_POWER}));
        QCOMPARE(spies.updateError.count(), 1);
        QCOMPARE(spies.updateError.at(0).at(0).toString(), QStringLiteral("User canceled."));
        QCOMPARE(spies.updateError.at(0).at(2).toInt(), -10);
        QCOMPARE(spies.Ends(), 1);
    }

    // After a command ended in error, a reply counts as late whatever its time.
    void replyAfterAnErrorIsLate()
    {
        // Once a command has ended in error, a later reply updates status but triggers no further
        // result, even when stamped after the error.
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        rig.Model(id)->SetWrongEcho(31);
        EngineSpies spies(&rig.m_Engine);
        rig.m_Engine.SetPower(1, 1, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.error.count(), 1);
        CProjectorData* record = rig.Record(id);
        QCOMPARE(record->m_ErrorCode, -402);

        // A well-formed frame built by the test; its data must reach the raw filter usage status.
        const QByteArray reply = MakeSimFrame(0x23, 0x95, Hex("10 00 00 00 20 00 00 00"));
        rig.m_Engine.f_OnReceived(QDateTime::currentDateTime().addSecs(1), record->m_Address, reply, id);
        // A truncated frame sent right after is simply dropped: the error count and the end count
        // stay at one.
        rig.m_Engine.f_OnReceived(QDateTime::currentDateTime().addSecs(1), record->m_Address,
                                  QByteArray::fromHex("2395000008"), id);
        QTest::qWait(20);
        QCOMPARE(record->m_Status[CCommandFunctions::RawFilterUsage].ToInt(), 0x10);
        QCOMPARE(spies.error.count(), 1);
        QCOMPARE(spies.Ends(), 1);
    }

    // Commands to one projector run one after another in call order while another projector runs
    // independently, and queued commands share one connection.
    void commandsOfOneProjectorRunInOrder()
    {
        EngineTestRig rig;
        const int first = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        const int second = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-E300")));
        // A slow projector: the second command must wait for the first.
        CSimFaults slow;
        // The 20 ms extra delay keeps the first command busy while the others are queued.
        slow.extraDelayMs = 20;
        rig.Projector(first)->SetFaults(slow);
        EngineSpies spies(&rig.m_Engine);

        QCOMPARE(rig.m_Engine.SetPower(1, 101, first, FROM, ACT, CMD_POWER, false), 0);
        QCOMPARE(rig.m_Engine.SetPower(0, 102, first, FROM, ACT, CMD_POWER, false), 0);
        QCOMPARE(rig.m_Engine.SetPower(0, 201, second, FROM, ACT, CMD_POWER, false), 0);
        QCOMPARE(rig.m_Engine.SetPower(1, 103, first, FROM, ACT, CMD_POWER, false), 0);
        QCOMPARE(rig.Record(first)->m_PendingEvents.size(), 3);

        QTRY_COMPARE(spies.completed.count(), 4);
        // Each command repeats requests 29 and 31 before its own frame; power on sends 2 and power
        // off sends 3, which gives 2, 3, 2 for the on, off, on calls.
        QCOMPARE(rig.Requests(first), (QList<int>{29, 31, 2, 29, 31, 3, 29, 31, 2}));
        QCOMPARE(rig.Requests(second), (QList<int>{29, 31, 3}));
        QList<int> firstOrder;
        // Keeps only completions for the first projector (id at position 1) and collects their
        // request values (position 0).
        for (const QList<QVariant>& c : qAsConst(spies.completed)) {
            if (c.at(1).toInt() == first)
                firstOrder << c.at(0).toInt();
        }
        QCOMPARE(firstOrder, (QList<int>{101, 102, 103}));
        // Queued commands reuse the connection.
        QCOMPARE(rig.Projector(first)->AcceptedCount(), 1);
    }

    // Once no command is left, the engine closes the connection, and the next command opens a new
    // one.
    void disconnectsOnceTheQueueIsEmpty()
    {
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-D200")));
        EngineSpies spies(&rig.m_Engine);
        QSignalSpy closed(rig.Projector(id), &CSimulatedProjector::ClientDisconnected);

        rig.m_Engine.SetPower(1, 1, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.completed.count(), 1);
        QCOMPARE(rig.Projector(id)->OpenConnectionCount(), 1);
        // The close comes after the completion, so it needs its own wait.
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(rig.Projector(id)->OpenConnectionCount(), 0);

        // The next command connects again.
        rig.m_Engine.SetPower(0, 2, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.completed.count(), 2);
        QCOMPARE(rig.Projector(id)->AcceptedCount(), 2);
    }

    // A silent projector keeps the first command running; Stop with 0 as the command cancels it
    // and discards the queued one.
    void stopCancelsTheRunningAndPendingCommands()
    {
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-X500")));
        rig.Projector(id)->SetHandler([](const QByteArray&) { return CSimReply::Silence(); });
        EngineSpies spies(&rig.m_Engine);

        rig.m_Engine.SetPower(1, 1, id, FROM, ACT, CMD_POWER, false);
        rig.m_Engine.SetPower(0, 2, id, FROM, ACT, CMD_POWER, false);
        // Waiting for the first request makes sure the first command is running, not merely
        // queued, when Stop arrives.
        QTRY_COMPARE(rig.Requests(id).size(), 1);
        QCOMPARE(rig.m_Engine.Stop(0, id, FROM, 0, 0, false), 0);
        QTRY_COMPARE(spies.canceled.count(), 1);
        QCOMPARE(spies.canceled.at(0).at(0).toInt(), 1);
        QCOMPARE(spies.updateError.at(0).at(0).toString(), QStringLiteral("User canceled."));
        QCOMPARE(spies.updateError.at(0).at(2).toInt(), -10);
        QVERIFY(rig.Record(id)->m_PendingEvents.isEmpty());
        // The pause gives a wrongly started pending command time to show up in the checks below.
        QTest::qWait(50);
        // The pending command never ran.
        QCOMPARE(spies.Ends(), 1);
        QCOMPARE(rig.Requests(id), (QList<int>{29}));
    }

    // Stop on a projector with nothing running returns 0 and emits no result or updateError.
    void stopOnAnIdleProjectorEndsNothing()
    {
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        EngineSpies spies(&rig.m_Engine);
        QCOMPARE(rig.m_Engine.Stop(0, id, FROM, 0, 0, false), 0);
        QTest::qWait(20);
        QCOMPARE(spies.Ends(), 0);
        QCOMPARE(spies.updateError.count(), 0);
    }

    // Id 42 was never added, so every public command returns -2 at once, without queuing anything.
    void unknownProjector()
    {
        EngineTestRig rig;
        // GetGain takes a list of keys; its contents do not matter for an unknown id.
        QList<int> keys{0, 256};
        CCommandFunctions& e = rig.m_Engine;
        QCOMPARE(e.SetPower(1, 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.SetInputTerminal(1, 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.SetPictureMute(1, 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.SetSoundMute(1, 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.SetOSDMute(1, 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.SetFreeze(1, 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.SetAVMuteSchedule(1, 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.SetGain(0, 0, 0, 0, 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.SetProjectorName(QStringLiteral("x"), 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.GetGeneralData(0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.GetGain(keys, 0, 42, 0, 0, 0, false), -2);
        QCOMPARE(e.Stop(0, 42, 0, 0, 0, false), -2);
    }

    // Calling the result handlers directly, when no command runs, must emit nothing and leave the
    // step number at 0.
    void resultsForAnIdleProjectorRunNoHandler()
    {
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        EngineSpies spies(&rig.m_Engine);
        rig.m_Engine.SetPower(1, 1, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.completed.count(), 1);
        CProjectorData* record = rig.Record(id);
        rig.m_Engine.f_OnSequenceCompleted(id);
        rig.m_Engine.f_OnError(-21, id);
        rig.m_Engine.f_OnNackReceived(-101, id);
        rig.m_Engine.f_OnCanceled(id);
        QTest::qWait(20);
        QCOMPARE(spies.Ends(), 1);
        QCOMPARE(record->m_StepNo, 0);
    }

    // A projector that hangs up on the model request: the command ends with
    // the communication error, and the next one still gets a result of its own.
    void hangUpWhileIdentifying()
    {
        EngineTestRig rig;
        const int id = rig.Add(CSimModelSpec::Shipped(QStringLiteral("LV-L100")));
        rig.Projector(id)->SetHandler([](const QByteArray&) { return CSimReply::Close(); });
        EngineSpies spies(&rig.m_Engine);
        QSignalSpy state(&rig.m_Engine, &CCommandFunctions::TransportStateUpdate);
        rig.m_Engine.SetPower(1, 1, id, FROM, ACT, CMD_POWER, false);
        rig.m_Engine.SetPower(0, 2, id, FROM, ACT, CMD_POWER, false);
        QTRY_COMPARE(spies.error.count(), 2);
        QCOMPARE(Ints(spies.error.at(0)), (QList<int>{-301, 1, id, FROM, ACT, CMD_POWER}));
        QCOMPARE(Ints(spies.error.at(1)), (QList<int>{-301, 2, id, FROM, ACT, CMD_POWER}));
        // Each command sends request 29 once, so the second one opened its own connection after
        // the first was dropped.
        QCOMPARE(rig.Requests(id), (QList<int>{29, 29}));
        // The transport-state signal fired at least once during the hang-ups.
        QVERIFY(state.count() > 0);
        QCOMPARE(rig.Record(id)->m_ConnectState, 0);
    }

    // Each setter accepts its pointer once and returns -1 on any later call.
    void setupOnlyOnce()
    {
        CCommandFunctions engine;
        QMap<int, CProjectorData*> records;
        CDeviceAccess access;
        QCOMPARE(engine.SetProjectorDatas(&records), 0);
        QCOMPARE(engine.SetProjectorDatas(&records), -1);
        QCOMPARE(engine.SetDeviceAccess(&access), 0);
        QCOMPARE(engine.SetDeviceAccess(&access), -1);
    }
};

// Runs the tests under a QCoreApplication without a GUI; the moc include is needed because this
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_CCommandFunctions)
#include "tst_CCommandFunctions.moc"
