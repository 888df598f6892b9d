/*
 * Decides, from the bytes received so far, whether a reply is complete and how many bytes it
 * spans, as a CReceiveCondition describes. GetReceiveCompletedSize does the main work. By type it
 * either takes a fixed size or reads a length field through GetReceivedLength, which picks the
 * bit-field or the text-field reader, and then adds the extra bytes. IsReceiveCompleted only
 * compares that size with -1, and GetReplyStart finds where the reply to a given request may
 * begin.
 */
#include "CReceiveCondition.h"

#include <QString>

#include <algorithm>
#include <climits>

// Bits 28 to 39 are the low four bits of byte 3 and all of byte 4, read forward and most
// significant first. With 0x01 and 0x02 there the length is 258, and the whole reply is 264 bytes.
CReceiveCondition CReceiveCondition::ProjectorReply()
{
    return Make(TYPE_BITS_PLUS_EXTRA, 6, 28, 39, 0, true, true);
}

namespace {

// Position 0 is the most significant bit of byte 0, so position 10 tests mask 0x20 of byte 1. The
// caller keeps the position inside data.
int BitAt(const QByteArray& data, int position)
{
    const unsigned char byte = static_cast<unsigned char>(data.at(position / 8));
    return (byte & (0x80 >> (position % 8))) ? 1 : 0;
}

} // namespace

int GetReceivedBitFieldLength(const QByteArray& data, int first, int last,
                              bool forwardBytes, bool msbFirst)
{
    // Reversed or negative positions are rejected, and so is any span of more than 32 bits.
    if (first < 0 || last < 0 || first > last || last - first > 31)
        return -1;
    // The byte that holds the last bit must have arrived; until then the field reads as not yet
    // available.
    if (last / 8 >= data.size())
        return -1;

    // Each visited bit enters at the least significant end; with more than
    // 32 visited bits the earliest ones fall off the top.
    quint32 value = 0;
    auto visit = [&](int position) { value = (value << 1) | quint32(BitAt(data, position)); };

    const int firstByte = first / 8;
    const int lastByte = last / 8;
    // Forward and most significant first reads the bits as they are stored; with both flags
    // reversed the same bits are read from last to first.
    if (forwardBytes && msbFirst) {
        for (int p = first; p <= last; ++p)
            visit(p);
    } else if (!forwardBytes && !msbFirst) {
        for (int p = last; p >= first; --p)
            visit(p);
    } else if (forwardBytes) { // LSB first, bytes forward
        if (firstByte == lastByte) {
            for (int p = last; p >= first; --p)
                visit(p);
        } else {
            // Across several bytes each byte of the span is read whole, in order, from its least
            // significant bit up.
            for (int b = firstByte; b <= lastByte; ++b)
                for (int p = b * 8 + 7; p >= b * 8; --p)
                    visit(p);
        }
    } else { // MSB first, bytes backward
        if (firstByte == lastByte) {
            for (int p = first; p <= last; ++p)
                visit(p);
        } else {
            // Bytes go from last to first, each from its most significant bit. With first 0 and
            // last 15, the bytes 0x34 0x12 give 0x1234.
            for (int b = lastByte; b >= firstByte; --b)
                for (int p = b * 8; p <= b * 8 + 7; ++p)
                    visit(p);
        }
    }
    // A 32-bit field with its top bit set is no length a reply can have; as
    // a negative int it would declare any data complete.
    return value > quint32(INT_MAX) ? -1 : static_cast<int>(value);
}

int GetReceivedTextFieldLength(const QByteArray& data, int first, int last,
                               int base, bool forwardBytes)
{
    // Positions count bytes here, so at most four characters are read.
    if (first < 0 || last < 0 || first > last || last - first > 3)
        return -1;
    if (last >= data.size())
        return -1;
    // Base 0 leaves QString::toInt to choose the base from a C-style prefix; any other base must
    // lie from 2 to 36.
    if (base != 0 && (base < 2 || base > 36))
        return -1;

    QByteArray field = data.mid(first, last - first + 1);
    // A backward field is reversed before conversion, so "21" stored backward reads as 12.
    if (!forwardBytes)
        std::reverse(field.begin(), field.end());
    bool ok = false;
    const int value = QString::fromLatin1(field).toInt(&ok, base);
    // A signed text ("-5") is no length either.
    return ok && value >= 0 ? value : -1;
}

int GetReceivedLength(const QByteArray& data, const CReceiveCondition& c)
{
    switch (c.type) {
    case CReceiveCondition::TYPE_BITS:
    case CReceiveCondition::TYPE_BITS_PLUS_EXTRA:
        return GetReceivedBitFieldLength(data, c.first, c.last, c.forwardBytes, c.msbFirst);
    case CReceiveCondition::TYPE_TEXT:
    case CReceiveCondition::TYPE_TEXT_PLUS_EXTRA:
        return GetReceivedTextFieldLength(data, c.first, c.last, c.base, c.forwardBytes);
    default:
        return -1;
    }
}

bool IsReceiveCompleted(const QByteArray& data, const CReceiveCondition& c)
{
    return GetReceiveCompletedSize(data, c) >= 0;
}

int GetReceiveCompletedSize(const QByteArray& data, const CReceiveCondition& c)
{
    // Negative positions, a negative extra or reversed positions never complete.
    if (c.extra < 0 || c.first < 0 || c.last < 0 || c.first > c.last)
        return -1;

    const qint64 n = data.size();
    // 64-bit sums: a length field near INT_MAX must not overflow.
    qint64 size = 0;
    switch (c.type) {
    case CReceiveCondition::TYPE_FIXED:
        size = c.extra;
        break;
    case CReceiveCondition::TYPE_BITS:
    case CReceiveCondition::TYPE_TEXT:
    case CReceiveCondition::TYPE_BITS_PLUS_EXTRA:
    case CReceiveCondition::TYPE_TEXT_PLUS_EXTRA: {
        const int length = GetReceivedLength(data, c);
        if (length == -1)
            return -1;
        const bool plusExtra = c.type == CReceiveCondition::TYPE_BITS_PLUS_EXTRA
                               || c.type == CReceiveCondition::TYPE_TEXT_PLUS_EXTRA;
        const bool bits = c.type == CReceiveCondition::TYPE_BITS || c.type == CReceiveCondition::TYPE_BITS_PLUS_EXTRA;
        // The length field itself is always part of the reply.
        const qint64 fieldEnd = bits ? c.last / 8 + 1 : c.last + 1;
        size = qMax(qint64(length) + (plusExtra ? c.extra : 0), fieldEnd);
        break;
    }
    default:
        // Immediate and unknown types complete with everything received.
        return int(n);
    }
    // With 264 bytes needed and 300 received the result is 264; the last 36 bytes belong to no
    // part of this reply.
    return n >= size ? int(size) : -1;
}

int GetReplyStart(const QByteArray& data, const QByteArray& request)
{
    // A request shorter than two bytes has no class and code byte to look for.
    if (request.size() < 2)
        return 0;
    // The class byte with 0x20 set marks a positive reply and with 0xA0 set a negative one.
    const char positive = char(request.at(0) | 0x20);
    const char negative = char(request.at(0) | char(0xA0));
    const char code = request.at(1);
    const int size = data.size();
    for (int at = 0; at < size; ++at) {
        const char c = data.at(at);
        // A matching class byte at the very end counts, because its code byte may still be on the
        // way.
        if ((c == positive || c == negative) && (at + 1 == size || data.at(at + 1) == code))
            return at;
    }
    return size;
}
