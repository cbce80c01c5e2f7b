/*
 * Implements the Stream helpers on top of the four virtual calls and provides MemoryStream, a
 * stream backed by a std::string with a signed position. Position and size are found by seeking,
 * so Size moves the position and puts it back. MemoryStream allows the position to go negative or
 * past the end: reads there return 0, and writes past the end fill the gap with zeros.
 * CopyStreamWhole and ClearToEnd use only the base interface, so they work on any stream.
 */
#include "platform/core/stream.h"

#include <algorithm>
#include <cstring>

#include "platform/core/errors.h"

namespace core {

int64_t Stream::Size() {
    int64_t pos = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    // The position is restored, so callers can ask for the size in the middle of reading or
    // writing.
    Seek(pos, soBeginning);
    return size;
}

void Stream::ReadBuffer(void* buffer, int64_t count) {
    // A zero count never reaches Read, so an empty request succeeds even at the end of the stream.
    if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void Stream::WriteBuffer(const void* buffer, int64_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::string Stream::ReadRest() {
    std::string out;
    char chunk[65536];
    for (;;) {
        int64_t n = Read(chunk, sizeof chunk);
        // A return of 0 or less ends the loop, so a stream that reports an error this way gives
        // back what it read before the error.
        if (n <= 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    return out;
}

int64_t MemoryStream::Read(void* buffer, int64_t count) {
    if (pos_ < 0 || count <= 0) return 0;
    int64_t available = static_cast<int64_t>(data_.size()) - pos_;
    // A position at or past the end gives 0 bytes, with no error and no change of position.
    if (available <= 0) return 0;
    int64_t n = std::min(count, available);
    std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t MemoryStream::Write(const void* buffer, int64_t count) {
    if (pos_ < 0 || count <= 0) return 0;
    int64_t end = pos_ + count;
    const int64_t size = static_cast<int64_t>(data_.size());
    // Writing exactly at the end appends; writing elsewhere overwrites. For example, with size 4,
    // position 10 and count 3, the string grows to 13, bytes 4 to 9 become zeros and bytes 10 to
    // 12 are written.
    if (pos_ == size) {
        data_.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    } else {
        if (end > size) data_.resize(static_cast<size_t>(end));  // a gap before the position reads as zeros
        std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    }
    pos_ = end;
    return count;
}

void MemoryStream::Reserve(int64_t count) {
    // The room reserved is counted from the position, not from the end: at position 100 with count
    // 50, capacity is made at least 150.
    if (pos_ >= 0 && count > 0 && pos_ + count > static_cast<int64_t>(data_.capacity()))
        data_.reserve(static_cast<size_t>(pos_ + count));
}

int64_t MemoryStream::Seek(int64_t offset, int origin) {
    switch (origin) {
        case soBeginning:
            pos_ = offset;
            break;
        case soCurrent:
            pos_ += offset;
            break;
        case soEnd:
            pos_ = static_cast<int64_t>(data_.size()) + offset;
            break;
        // An unknown origin leaves the position as it was and just reports it.
        default:
            break;
    }
    return pos_;
}

std::string_view MemoryStream::InPlace() {
    if (pos_ < 0 || pos_ >= static_cast<int64_t>(data_.size())) return {};
    return std::string_view(data_).substr(static_cast<size_t>(pos_));
}

std::string MemoryStream::ReadRest() {
    if (pos_ < 0 || pos_ >= static_cast<int64_t>(data_.size())) return {};
    std::string out = data_.substr(static_cast<size_t>(pos_));
    // The position moves to the end, just as reading everything chunk by chunk would leave it.
    pos_ = static_cast<int64_t>(data_.size());
    return out;
}

void MemoryStream::SetSize(int64_t newSize) {
    data_.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)));
    if (pos_ > newSize) pos_ = newSize;
}

void CopyStreamWhole(Stream& source, Stream& destination) {
    int64_t size = source.Size();
    if (size <= 0) return;
    source.SetPosition(0);
    destination.SetPosition(0);
    std::string buffer(static_cast<size_t>(size), '\0');
    source.ReadBuffer(buffer.data(), size);
    destination.WriteBuffer(buffer.data(), size);
    source.SetPosition(0);
    destination.SetPosition(0);
}

namespace {
constexpr int64_t kClearBlock = 65536;
const char kZeros[kClearBlock] = {};
}  // namespace

void ClearToEnd(Stream& stream) {
    const int64_t end = stream.Size();
    const int64_t start = stream.Position();
    if (start >= end) return;
    // The clamp keeps the zero tail between start and end. For example, start 0, end 200000 and a
    // zero tail from 70000 give one write of 65536 zeros and one of 4464, and the bytes after
    // 70000 are not touched.
    const int64_t zeros = std::clamp(stream.ZeroTailStart(), start, end);
    for (int64_t pos = start; pos < zeros; pos += kClearBlock) {
        stream.SetPosition(pos);
        stream.WriteBuffer(kZeros, std::min(kClearBlock, zeros - pos));
    }
    // The position moves to the end explicitly, because the loop stops at the zero tail, not at
    // the end.
    stream.SetPosition(end);
}

}  // namespace core
