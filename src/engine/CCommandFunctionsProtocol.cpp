// The control protocol spoken to projectors: building request frames and
// judging reply frames. Nothing here keeps state or touches a socket.

#include "CCommandFunctions.h"

#include <QTextCodec>

#include "CGainInfo.h"
#include "CReceiveCondition.h"
#include "CVariantParameter.h"

namespace {

// Reads a byte as 0..255, so the sums and shifts below never see a negative char.
unsigned char ByteAt(const QByteArray& data, int offset)
{
    return static_cast<unsigned char>(data.at(offset));
}

// How the data of one request table entry is made.
enum DataForm {
    DATA_NONE,      // no data
    DATA_FIXED,     // the fixed bytes only
    DATA_PARAMS,    // the fixed bytes, then one byte per parameter
    DATA_TEXT49,    // 0x01 and 49 bytes copied from the first parameter
    DATA_NAME17     // 0x2C and the first parameter's text in Shift_JIS, 17 bytes
};

// One request table row: the class and code bytes that open the frame, and how the data after the
// header is built.
struct RequestEntry
{
    unsigned char cls;
    unsigned char code;
    DataForm form;
    const char* fixed;  // leading fixed data bytes
    int fixedCount;
    int paramCount;     // parameters appended after the fixed bytes
};

// Indexed by the request number callers pass to f_MakeStaticCommand, and f_GetCommandID maps
// replies back to the same numbers, so a row's position must not change. Rows may share class and
// code and differ only in their first data byte.
const RequestEntry REQUESTS[] = {
    /*  0 */ {0x00, 0x88, DATA_NONE, "", 0, 0},
    /*  1 */ {0x00, 0x92, DATA_FIXED, "\xFF", 1, 0},
    /*  2 */ {0x02, 0x00, DATA_NONE, "", 0, 0},
    /*  3 */ {0x02, 0x01, DATA_NONE, "", 0, 0},
    /*  4 */ {0x02, 0x03, DATA_PARAMS, "\x01", 1, 1},
    /*  5 */ {0x02, 0x10, DATA_NONE, "", 0, 0},
    /*  6 */ {0x02, 0x11, DATA_NONE, "", 0, 0},
    /*  7 */ {0x02, 0x12, DATA_NONE, "", 0, 0},
    /*  8 */ {0x02, 0x13, DATA_NONE, "", 0, 0},
    /*  9 */ {0x02, 0x14, DATA_NONE, "", 0, 0},
    /* 10 */ {0x02, 0x15, DATA_NONE, "", 0, 0},
    /* 11 */ {0x03, 0x10, DATA_PARAMS, "", 0, 5},
    /* 12 */ {0x03, 0x10, DATA_PARAMS, "", 0, 5},
    /* 13 */ {0x03, 0x8A, DATA_NONE, "", 0, 0},
    /* 14 */ {0x03, 0x8C, DATA_NONE, "", 0, 0},
    /* 15 */ {0x03, 0x95, DATA_NONE, "", 0, 0},
    /* 16 */ {0x03, 0x96, DATA_PARAMS, "", 0, 2},
    /* 17 */ {0x03, 0x8B, DATA_TEXT49, "\x01", 1, 0},
    /* 18 */ {0x03, 0x04, DATA_PARAMS, "", 0, 3},
    /* 19 */ {0x03, 0x05, DATA_PARAMS, "", 0, 3},
    /* 20 */ {0x00, 0x85, DATA_FIXED, "\x00", 1, 0},
    /* 21 */ {0x00, 0x85, DATA_FIXED, "\x04", 1, 0},
    /* 22 */ {0x00, 0x85, DATA_FIXED, "\x05", 1, 0},
    /* 23 */ {0x01, 0x98, DATA_PARAMS, "", 0, 1},
    /* 24 */ {0x00, 0xD0, DATA_PARAMS, "", 0, 3},
    /* 25 */ {0x03, 0xB0, DATA_FIXED, "\x07", 1, 0},
    /* 26 */ {0x03, 0xB0, DATA_FIXED, "\x2C", 1, 0},
    /* 27 */ {0x03, 0xB0, DATA_PARAMS, "\x9A", 1, 1},
    /* 28 */ {0x03, 0xB1, DATA_NAME17, "\x2C", 1, 0},
    /* 29 */ {0x00, 0xBF, DATA_FIXED, "\x00", 1, 0},
    /* 30 */ {0x00, 0xBF, DATA_FIXED, "\x01\x06", 2, 0},
    /* 31 */ {0x00, 0xBF, DATA_FIXED, "\x02", 1, 0},
    /* 32 */ {0x01, 0xD3, DATA_FIXED, "\x01", 1, 0},
};

const int REQUEST_COUNT = int(sizeof REQUESTS / sizeof REQUESTS[0]);

// A missing parameter reads as a default value, so a short list never reads
// past its end.
CVariantParameter ParamAt(const QList<CVariantParameter>* params, int index)
{
    if (params == nullptr || index < 0 || index >= params->size())
        return CVariantParameter();
    return params->at(index);
}

// The first `count` bytes of `source`, padded with 0x00 to `count`.
QByteArray Padded(const QByteArray& source, int count)
{
    // A longer source is cut to count. Padding two bytes to 4 gives those two bytes and then two
    // 0x00.
    QByteArray out = source.left(count);
    out.append(QByteArray(count - out.size(), '\0'));
    return out;
}

} // namespace

// Looked up once: a codec lookup by name costs more than a whole reply.
QTextCodec* CCommandFunctions::f_ShiftJisCodec()
{
    // A function-local static is set up once, even when first calls overlap. It stays null when
    // the codec is not available, and each caller then falls back to Latin-1.
    static QTextCodec* const codec = QTextCodec::codecForName("Shift-JIS");
    return codec;
}

// Adds the first min(count, size) bytes modulo 256, so 0xF0 + 0x20 gives 0x10. A null array or a
// count below 1 gives 0.
int CCommandFunctions::CreateSum(const QByteArray* data, int count)
{
    if (data == nullptr || count < 1)
        return 0;
    const int n = qMin(count, data->size());
    unsigned char sum = 0;
    for (int i = 0; i < n; ++i)
        sum = static_cast<unsigned char>(sum + ByteAt(*data, i));
    return sum;
}

int CCommandFunctions::CreateSum(const QByteArray* data)
{
    return data == nullptr ? 0 : CreateSum(data, data->size());
}

// Builds a frame: class, code, a 0x00 byte, the length as 12 bits (high nibble, then low byte),
// the data, and a checksum over every earlier byte. Class 0x02, code 0x00 and no data give 02 00
// 00 00 00 02. Returns the frame size, or 0 for a null out.
int CCommandFunctions::f_MakePJPcCmd(QByteArray* out, unsigned char cls, unsigned char code, int length,
                                     QByteArray* data)
{
    if (out == nullptr)
        return 0;
    out->clear();
    out->append(char(cls));
    out->append(char(code));
    out->append(char(0x00));
    // Only the low 12 bits of length are kept: a length of 4097 is written as 00 01.
    out->append(char((length >> 8) & 0x0F));
    out->append(char(length & 0xFF));
    if (data != nullptr)
        out->append(*data);
    // The sum is taken once header and data are in place, so it covers both.
    out->append(char(CreateSum(out)));
    return out->size();
}

int CCommandFunctions::f_MakeStaticCommand(QByteArray* out, int index, QList<CVariantParameter>* params)
{
    if (out == nullptr || index < 0 || index >= REQUEST_COUNT)
        return 0;
    const RequestEntry& e = REQUESTS[index];
    // Every form starts with the fixed bytes. Taking fixedCount bytes keeps an embedded 0x00 in
    // fixed.
    QByteArray data(e.fixed, e.fixedCount);
    switch (e.form) {
    case DATA_NONE:
    case DATA_FIXED:
        break;
    case DATA_PARAMS:
        for (int i = 0; i < e.paramCount; ++i)
            data.append(char(ParamAt(params, i).ToChar()));
        break;
    case DATA_TEXT49:
        // The data is 0x01 followed by exactly 49 bytes, 50 in all.
        data.append(Padded(ParamAt(params, 0).ToByteArray(), 49));
        break;
    case DATA_NAME17: {
        // The name travels as UTF-8 bytes up to the first NUL; the projector
        // wants Shift_JIS.
        QByteArray utf8 = ParamAt(params, 0).ToByteArray();
        const int nul = utf8.indexOf('\0');
        if (nul >= 0)
            utf8.truncate(nul);
        const QString name = QString::fromUtf8(utf8);
        QTextCodec* sjis = f_ShiftJisCodec();
        const QByteArray encoded = sjis != nullptr ? sjis->fromUnicode(name) : name.toLatin1();
        // The encoded name is cut or padded to exactly 17 bytes, so the data is 18 bytes whatever
        // the name's length.
        data.append(Padded(encoded, 17));
        break;
    }
    }
    return f_MakePJPcCmd(out, e.cls, e.code, data.size(), &data);
}

int CCommandFunctions::f_GetCorvexPjPcCmdLen(QByteArray& frame)
{
    // The declared data length is the low nibble of byte 3 times 256 plus byte 4, so 0x01, 0x2C
    // gives 300. A frame shorter than the 5-byte header gives -1.
    if (frame.size() < 5)
        return -1;
    return ((ByteAt(frame, 3) & 0x0F) << 8) + ByteAt(frame, 4);
}

bool CCommandFunctions::f_IsCommandFrameReceived(QByteArray& frame)
{
    const int n = f_GetCorvexPjPcCmdLen(frame);
    // A whole frame is 5 header bytes, the declared data and one checksum byte. A declared length
    // of 3 needs exactly 9 bytes; a longer buffer is not accepted either.
    return n >= 0 && frame.size() == n + 6;
}

bool CCommandFunctions::f_IsCommandSumSubmit(QByteArray& frame)
{
    if (frame.size() < 2)
        return false;
    // The last byte must equal the modulo-256 sum of all the bytes before it.
    return CreateSum(&frame, frame.size() - 1) == ByteAt(frame, frame.size() - 1);
}

bool CCommandFunctions::f_IsMatchCommandID(QByteArray& sent, QByteArray& received)
{
    // Both frames need their class and code bytes, and GetReplyStart, given the reply and the sent
    // frame, must return 0.
    return sent.size() >= 2 && received.size() >= 2 && GetReplyStart(received, sent) == 0;
}

int CCommandFunctions::f_GetNackCode(QByteArray& reply)
{
    // A reply whose first byte has bit 0x80 clear is not negative and gives 0.
    if (reply.isEmpty() || (ByteAt(reply, 0) & 0x80) == 0)
        return 0;
    // Without its class and detail data bytes a negative reply says nothing more.
    if (f_GetCorvexPjPcCmdLen(reply) < 2 || reply.size() < 7)
        return -190;
    const int errorClass = ByteAt(reply, 5);
    const int detail = ByteAt(reply, 6);
    // For classes 0 to 5, a detail up to lastDetail gives base minus detail, and a larger one
    // gives the fixed outOfRange code. Class 2 detail 10 gives -130, class 2 detail 19 gives -139,
    // and class 0 detail 9 gives -109.
    struct ClassRange { int base; int lastDetail; int outOfRange; };
    static const ClassRange ranges[] = {
        {-100, 8, -109}, {-110, 8, -119}, {-120, 18, -139},
        {-140, 8, -149}, {-150, 8, -159}, {-160, 8, -169},
    };
    // The class is read as an unsigned byte, so 0 to 5 are the only values that index ranges.
    if (errorClass <= 5) {
        const ClassRange& r = ranges[errorClass];
        return detail <= r.lastDetail ? r.base - detail : r.outOfRange;
    }
    // Classes 6 and 7 give one code each whatever the detail, and any higher class gives -190.
    if (errorClass == 6)
        return -179;
    if (errorClass == 7)
        return -189;
    return -190;
}

bool CCommandFunctions::f_IsNackResponse(int code)
{
    // Every code f_GetNackCode returns for a negative reply falls in this range, and its 0 does
    // not.
    return code >= -190 && code <= -100;
}

int CCommandFunctions::f_GetCommandID(QByteArray& reply)
{
    if (reply.size() < 2)
        return -1;
    // Bit 0x20 of the class is cleared, so a reply class 0x23 is matched like 0x03.
    const unsigned char cls = ByteAt(reply, 0) & 0xDF;
    const unsigned char code = ByteAt(reply, 1);
    // Byte 5, the first data byte, tells apart rows that share class and code. A reply under 7
    // bytes reads it as 0, so a short 0x00/0x85 reply counts as request 20.
    const unsigned char b5 = reply.size() < 7 ? 0 : ByteAt(reply, 5);
    switch (cls) {
    case 0x00:
        switch (code) {
        case 0x88: return 0;
        case 0x92: return b5 == 0x63 ? 1 : -1;
        case 0x85: return b5 == 0x00 ? 20 : b5 == 0x04 ? 21 : b5 == 0x05 ? 22 : -1;
        case 0xBF: return b5 == 0x00 ? 29 : b5 == 0x01 ? 30 : b5 == 0x02 ? 31 : -1;
        case 0xD0: return 24;
        }
        return -1;
    case 0x01:
        return code == 0x98 ? 23 : code == 0xD3 ? 32 : -1;
    case 0x02:
        switch (code) {
        case 0x00: return 2;
        case 0x01: return 3;
        case 0x03: return 4;
        case 0x10: return 5;
        case 0x11: return 6;
        case 0x12: return 7;
        case 0x13: return 8;
        case 0x14: return 9;
        case 0x15: return 10;
        }
        return -1;
    case 0x03:
        switch (code) {
        case 0x04: return 18;
        case 0x05: return 19;
        // Any first data byte up to 4 gives request 11, and 5 gives 12.
        case 0x10: return b5 <= 4 ? 11 : b5 == 5 ? 12 : -1;
        case 0x8A: return 13;
        case 0x8C: return 14;
        case 0x95: return 15;
        case 0x96: return 16;
        case 0x8B: return b5 == 0x00 ? 17 : -1;
        case 0xB0: return b5 == 0x07 ? 25 : b5 == 0x2C ? 26 : b5 == 0x9A ? 27 : -1;
        case 0xB1: return b5 == 0x2C ? 28 : -1;
        }
        return -1;
    }
    return -1;
}

bool CCommandFunctions::f_CompareByteArray(const QByteArray& a, const QByteArray& b, int count)
{
    // A count below 1 compares nothing and matches. Otherwise both arrays must be non-null and
    // hold at least count bytes.
    if (count < 1)
        return true;
    if (a.isNull() || b.isNull() || a.size() < count || b.size() < count)
        return false;
    return memcmp(a.constData(), b.constData(), size_t(count)) == 0;
}

// ---------------------------------------------------------------------------
// Storing replies

namespace {

// Little-endian and signed: bytes 01 00 00 00 give 1, and FF FF FF FF give -1.
qint32 LE32(const QByteArray& d, int offset)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | ByteAt(d, offset + i);
    return qint32(v);
}

qint16 LE16(const QByteArray& d, int offset)
{
    // Little-endian 16-bit and signed: 0x34 0x12 gives 0x1234, and FF FF gives -1.
    return qint16(quint16(ByteAt(d, offset) | (ByteAt(d, offset + 1) << 8)));
}

// True when the frame's data holds at least `need` bytes that are really there.
bool HasData(const QByteArray& frame, int need)
{
    // The declared length is read from the first five bytes. Both it and the bytes actually held
    // must reach need, so a frame declaring 12 but holding only 10 data bytes fails.
    QByteArray header = frame.left(5);
    const int n = CCommandFunctions::f_GetCorvexPjPcCmdLen(header);
    return n >= need && frame.size() >= 5 + need;
}

QByteArray CutAtNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return nul >= 0 ? bytes.left(nul) : bytes;
}

} // namespace

// Copies fields of the reply in m_ReceiveFrame into the record's slots, chosen by request index.
// Returns 1 once stored, and 0 for a null record, a short frame, an index with no case or a value
// it rejects. Offsets count from the frame start, so data begins at 5, and each case's HasData
// amount covers the highest offset it reads.
int CCommandFunctions::f_StoreReceivedData(CProjectorData* record, int index)
{
    if (record == nullptr)
        return 0;
    const QByteArray d = record->m_ReceiveFrame;
    CVariantParameter* st = record->m_Status;
    switch (index) {
    case 0:
        if (!HasData(d, 12))
            return 0;
        st[RawErrorData1_4].FromLong(LE32(d, 5));
        st[RawErrorData5_6].FromShort(LE16(d, 9));
        st[RawErrorData7].FromUChar(ByteAt(d, 11));
        st[RawErrorData8].FromUChar(ByteAt(d, 12));
        st[RawErrorData9_12].FromLong(LE32(d, 13));
        return 1;
    case 1:
        if (!HasData(d, 40))
            return 0;
        st[RawSignalName].FromByteArray(d.mid(8, 15));
        st[RawSignalByte1].FromUChar(ByteAt(d, 43));
        st[RawSignalByte2].FromUChar(ByteAt(d, 44));
        return 1;
    case 13:
        if (!HasData(d, 49))
            return 0;
        st[RawInformation49].FromByteArray(d.mid(5, 49));
        return 1;
    case 14:
        if (!HasData(d, 16))
            return 0;
        st[RawLampTime1].FromLong(LE32(d, 5));
        st[RawLampTime2].FromLong(LE32(d, 9));
        st[RawLampTime3].FromLong(LE32(d, 13));
        st[RawLampTime4].FromLong(LE32(d, 17));
        return 1;
    case 15:
        if (!HasData(d, 8))
            return 0;
        st[RawFilterUsage].FromLong(LE32(d, 5));
        st[RawFilterAlarm].FromLong(LE32(d, 9));
        return 1;
    case 16: {
        if (!HasData(d, 6))
            return 0;
        // Byte 5 equal to 1 picks the second lamp's slots, and any other value the first. Byte 6
        // then picks the slot: 0 to 3 go to base + 0..3, 8 to base + 4, and 4 to base + 5; any
        // other value stores nothing.
        const int base = ByteAt(d, 5) == 1 ? RawLamp2Content0 : RawLamp1Content0;
        switch (ByteAt(d, 6)) {
        case 0: st[base].FromLong(LE32(d, 7)); return 1;
        case 1: st[base + 1].FromLong(LE32(d, 7)); return 1;
        case 2: st[base + 2].FromLong(LE32(d, 7)); return 1;
        case 3: st[base + 3].FromLong(LE32(d, 7)); return 1;
        case 8: st[base + 4].FromLong(LE32(d, 7)); return 1;
        case 4: {
            // Case 4 keeps only the byte at offset 10, read as signed. A byte of 0x80 or above is
            // negative, and the reply is not stored.
            const qint8 value = qint8(ByteAt(d, 10));
            if (value < 0)
                return 0;
            st[base + 5].FromChar(value);
            return 1;
        }
        }
        return 0;
    }
    case 18:
    case 19: {
        const QByteArray& sent = record->m_SendFrame;
        if (!HasData(d, index == 18 ? 9 : 10) || sent.size() < 7)
            return 0;
        // The gain entry is found by the sent frame's first two data bytes: 0x01 and 0x02 give key
        // 258. A key with no entry stores nothing.
        const int key = (ByteAt(sent, 5) << 8) + ByteAt(sent, 6);
        CGainInfo* gain = record->m_ReceivedGainInfo.value(key, nullptr);
        if (gain == nullptr)
            return 0;
        gain->m_Status.FromInt(ByteAt(d, 5));
        gain->m_Max.FromInt(LE16(d, 6));
        gain->m_Min.FromInt(LE16(d, 8));
        gain->m_Default.FromInt(LE16(d, 10));
        gain->m_Current.FromInt(LE16(d, 12));
        // A request-18 reply carries no byte for this field and stores 1; a request-19 reply takes
        // it from offset 14.
        gain->m_DefaultKnown.FromInt(index == 18 ? 1 : ByteAt(d, 14));
        gain->m_Kind.FromInt(gain->m_Kind.ToInt());
        gain->m_Index.FromInt(gain->m_Index.ToInt());
        return 1;
    }
    case 20:
        if (!HasData(d, 3))
            return 0;
        st[RawStatus1].FromUChar(ByteAt(d, 5));
        st[RawStatus2].FromUChar(ByteAt(d, 6));
        st[RawStatus3].FromUChar(ByteAt(d, 7));
        return 1;
    case 21:
        if (!HasData(d, 32))
            return 0;
        st[RawStatusBlock].FromByteArray(d.mid(5, 32));
        return 1;
    case 22:
        // The cover value is the first data byte.
        if (!HasData(d, 1))
            return 0;
        st[RawCover].FromUChar(ByteAt(d, 5));
        return 1;
    case 24: {
        if (!HasData(d, 3) || ByteAt(d, 6) != 1)
            return 0;
        // Byte 7 is one less than the value's length: 4 means 5 bytes at offsets 8 to 12, so the
        // frame must hold 3 + 5 data bytes.
        const int length = ByteAt(d, 7) + 1;
        if (!HasData(d, 3 + length))
            return 0;
        const int kind = ByteAt(d, 5);
        // Only kinds 3, 4 and 5 have a slot, and any other kind is rejected.
        const int slot = kind == 3 ? RawFreqHorizontal : kind == 4 ? RawFreqVertical : kind == 5 ? RawSyncPolarity : -1;
        if (slot < 0)
            return 0;
        st[slot].FromByteArray(d.mid(8, length));
        return 1;
    }
    case 25:
        if (!HasData(d, 2))
            return 0;
        st[RawLampMode].FromUChar(ByteAt(d, 6));
        return 1;
    case 26: {
        if (!HasData(d, 18))
            return 0;
        QTextCodec* sjis = f_ShiftJisCodec();
        // The name's 17 bytes start at offset 6, end at the first NUL and are decoded from
        // Shift_JIS, or from Latin-1 when the codec is not available.
        const QByteArray name = CutAtNul(d.mid(6, 17));
        st[RawProjectorName].FromString(sjis != nullptr ? sjis->toUnicode(name) : QString::fromLatin1(name));
        return 1;
    }
    case 27: {
        if (!HasData(d, 8))
            return 0;
        const int which = ByteAt(d, 6);
        // Byte 6 picks the address slot: 1 and 2 have their own, and any other value goes to the
        // first.
        const int slot = which == 1 ? RawMacAddress2 : which == 2 ? RawMacAddress3 : RawMacAddress1;
        st[slot].FromByteArray(d.mid(7, 6));
        return 1;
    }
    case 29:
        if (!HasData(d, 14))
            return 0;
        st[RawModelCode1].FromUChar(ByteAt(d, 7));
        st[RawModelCode2].FromUChar(ByteAt(d, 17));
        st[RawModelCode3].FromUChar(ByteAt(d, 18));
        st[RawModelCode4].FromUChar(ByteAt(d, 6));
        st[RawModelName].FromByteArray(d.mid(8, 9));
        return 1;
    case 30:
        if (!HasData(d, 18))
            return 0;
        st[RawSerialNumber].FromByteArray(d.mid(7, 16));
        return 1;
    case 31:
        if (!HasData(d, 10))
            return 0;
        // Nine single bytes from offset 6 go to nine consecutive slots starting at RawCommonB6.
        for (int i = 0; i < 9; ++i)
            st[RawCommonB6 + i].FromUChar(ByteAt(d, 6 + i));
        return 1;
    case 32:
        if (!HasData(d, 50))
            return 0;
        st[RawMakerByte].FromUChar(ByteAt(d, 6));
        st[RawMakerField1].FromByteArray(d.mid(7, 16));
        st[RawMakerField2].FromByteArray(d.mid(23, 16));
        st[RawMakerField3].FromByteArray(d.mid(39, 16));
        return 1;
    }
    return 0;
}
