// System.IO.BinaryReader/BinaryWriter (little-endian values, 7-bit length-prefixed UTF-8 strings) and
// StreamReader/StreamWriter (UTF-8 text) over any Stream.
#include <cstring>
#include <string>

#include "mscorlib.IO.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/StreamSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace zentu::corlib;
using Writer = System_IO_BinaryWriter_t;
using Reader = System_IO_BinaryReader_t;
using TextWriter = System_IO_StreamWriter_t;
using TextReader = System_IO_StreamReader_t;

namespace
{

// Hands the stream back so that a constructor can check and store it in one expression; the
// parameter name ends up in the ArgumentNullException.
System_IO_Stream_t* Required(System_IO_Stream_t* stream, const char* parameter)
{
    if (stream == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(parameter));
    return stream;
}

void WriteBytes(System_IO_Stream_t* stream, const void* bytes, size_t count)
{
    // Empty data makes no call on the stream at all, so writing an empty text to a StreamWriter
    // leaves the stream untouched.
    if (count == 0)
        return;
    // Stream.Write takes a managed array, so the native bytes are first copied into a new one of
    // exactly this size.
    ManagedArray* array = NewByteArray(static_cast<int32_t>(count));
    std::memcpy(Bytes(array), bytes, count);
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(stream, array, 0, static_cast<int32_t>(count));
}

// Fills `count` bytes of the reader's buffer, or raises EndOfStreamException.
uint8_t* Fill(Reader* self, int32_t count)
{
    if (self->m_stream == nullptr)
        RaiseStreamClosed();
    // The buffer is kept between calls and replaced only when too small. The minimum of 16 covers
    // the fixed-size values, at most 8 bytes each, so reading those does not allocate again.
    if (self->m_buffer == nullptr || static_cast<int32_t>(self->m_buffer->length) < count)
        self->m_buffer = NewByteArray(count < 16 ? 16 : count);
    int32_t got = 0;
    // A stream may return fewer bytes than asked for. If 4 are wanted and 3 arrive, the next pass
    // asks for 1 byte at offset 3.
    while (got < count)
    {
        int32_t n =
            CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(self->m_stream, self->m_buffer, got, count - got);
        // Bytes that arrived before the end was met have already been taken from the stream and
        // are not put back.
        if (n <= 0)
            RaiseIo("System.IO", "EndOfStreamException", "Unable to read beyond the end of the stream.");
        got += n;
    }
    // The pointer refers to the shared buffer, so the caller must copy the bytes out before the
    // next Fill overwrites or replaces them.
    return Bytes(self->m_buffer);
}

// Copies the bytes as they lie in memory, with no byte swapping, so the stream's byte order is
// that of the host. memcpy also avoids any alignment demand on the buffer. WriteValue is the exact
// mirror, and the two must change together.
template <typename T>
T ReadValue(Reader* self)
{
    T value;
    std::memcpy(&value, Fill(self, sizeof(T)), sizeof(T));
    return value;
}

template <typename T>
void WriteValue(Writer* self, T value)
{
    // A null OutStream is the mark that Close leaves behind, so writing a value after Close raises
    // here.
    if (self->OutStream == nullptr)
        RaiseStreamClosed();
    WriteBytes(self->OutStream, &value, sizeof(T));
}

} // namespace

void System_IO_BinaryWriter_ctor_System_IO_Stream(Writer* self, System_IO_Stream_t* output_, const ZentuMethod*)
{
    self->OutStream = Required(output_, "output");
    if (!CallVirtual_System_IO_Stream_get_CanWrite(output_))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "Stream was not writable."));
}
System_IO_Stream_t* System_IO_BinaryWriter_get_BaseStream(Writer* self, const ZentuMethod*) { return self->OutStream; }
void System_IO_BinaryWriter_Write_Boolean(Writer* self, bool value_, const ZentuMethod*)
{
    // The type is given explicitly because the conditional expression is an int; deduction would
    // write four bytes, while ReadBoolean consumes one.
    WriteValue<uint8_t>(self, value_ ? 1 : 0);
}
void System_IO_BinaryWriter_Write_Byte(Writer* self, uint8_t value_, const ZentuMethod*) { WriteValue(self, value_); }
void System_IO_BinaryWriter_Write_Int32(Writer* self, int32_t value_, const ZentuMethod*) { WriteValue(self, value_); }
void System_IO_BinaryWriter_Write_Int64(Writer* self, int64_t value_, const ZentuMethod*) { WriteValue(self, value_); }
void System_IO_BinaryWriter_Write_Single(Writer* self, float value_, const ZentuMethod*) { WriteValue(self, value_); }
void System_IO_BinaryWriter_Write_Double(Writer* self, double value_, const ZentuMethod*) { WriteValue(self, value_); }

void System_IO_BinaryWriter_Write_String(Writer* self, ManagedString* value_, const ZentuMethod*)
{
    if (value_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("value"));
    if (self->OutStream == nullptr)
        RaiseStreamClosed();
    // The prefix counts UTF-8 bytes, not UTF-16 units, so the text has to be converted before its
    // length can be written.
    std::string text = zentu::utils::ZentuUtf16ToUtf8(value_->chars, value_->length);
    std::string out;
    // Seven bits go out at a time, lowest first, with the high bit set while more follow. A size
    // of 300 gives 0xAC (44 with the high bit), then 0x02; a size of 0 still gives one zero byte.
    for (uint32_t n = static_cast<uint32_t>(text.size());; n >>= 7)
    {
        if (n < 0x80)
        {
            out.push_back(static_cast<char>(n));
            break;
        }
        out.push_back(static_cast<char>((n & 0x7f) | 0x80));
    }
    out += text;
    // Prefix and text are joined first, so the stream receives them in a single Write call.
    WriteBytes(self->OutStream, out.data(), out.size());
}

void System_IO_BinaryWriter_Write_ByteArray(Writer* self, ManagedArray* buffer_, const ZentuMethod*)
{
    if (buffer_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("buffer"));
    if (self->OutStream == nullptr)
        RaiseStreamClosed();
    // The caller's array goes to the stream itself, without a copy and without a length prefix.
    // Whoever reads it back must know the count to pass to ReadBytes.
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(self->OutStream, buffer_, 0,
                                                             static_cast<int32_t>(buffer_->length));
}

void System_IO_BinaryWriter_Flush(Writer* self, const ZentuMethod*)
{
    // After Close this does nothing, whereas the Write methods raise.
    if (self->OutStream != nullptr)
        CallVirtual_System_IO_Stream_Flush(self->OutStream);
}
void System_IO_BinaryWriter_Close(Writer* self, const ZentuMethod*)
{
    // Closing the writer also closes the stream it was given. The field is cleared only
    // afterwards, so a second Close is a no-op, but if the stream's Close raises, the field stays
    // set.
    if (self->OutStream != nullptr)
        CallVirtual_System_IO_Stream_Close(self->OutStream);
    self->OutStream = nullptr;
}
void System_IO_BinaryWriter_Dispose(Writer* self, const ZentuMethod*)
{
    // Goes through the virtual Close, so a derived class that overrides Close has its version run
    // on Dispose too.
    CallVirtual_System_IO_BinaryWriter_Close(self);
}

void System_IO_BinaryReader_ctor_System_IO_Stream(Reader* self, System_IO_Stream_t* input_, const ZentuMethod*)
{
    // The null check has to come first, since CanRead is called on the stream right after it.
    self->m_stream = Required(input_, "input");
    if (!CallVirtual_System_IO_Stream_get_CanRead(input_))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "Stream was not readable."));
}
System_IO_Stream_t* System_IO_BinaryReader_get_BaseStream(Reader* self, const ZentuMethod*) { return self->m_stream; }
// Any nonzero byte reads as true, not just the 1 that Write(bool) produces.
bool System_IO_BinaryReader_ReadBoolean(Reader* self, const ZentuMethod*) { return ReadValue<uint8_t>(self) != 0; }
uint8_t System_IO_BinaryReader_ReadByte(Reader* self, const ZentuMethod*) { return ReadValue<uint8_t>(self); }
int32_t System_IO_BinaryReader_ReadInt32(Reader* self, const ZentuMethod*) { return ReadValue<int32_t>(self); }
int64_t System_IO_BinaryReader_ReadInt64(Reader* self, const ZentuMethod*) { return ReadValue<int64_t>(self); }
float System_IO_BinaryReader_ReadSingle(Reader* self, const ZentuMethod*) { return ReadValue<float>(self); }
double System_IO_BinaryReader_ReadDouble(Reader* self, const ZentuMethod*) { return ReadValue<double>(self); }

ManagedString* System_IO_BinaryReader_ReadString(Reader* self, const ZentuMethod*)
{
    // At most five bytes of 7-bit groups; a longer run or a negative length is damaged data.
    uint32_t length = 0;
    for (int shift = 0;; shift += 7)
    {
        // Tested before the read, so shifts 0, 7, 14, 21 and 28 are allowed and a sixth byte is
        // never taken from the stream.
        if (shift == 35)
            RaiseIo("System", "FormatException", "Too many bytes in what should have been a 7 bit encoded Int32.");
        uint8_t b = ReadValue<uint8_t>(self);
        // Rebuilds what Write(string) emits: 0xAC, 0x02 gives 44 + (2 << 7) = 300. At shift 28
        // only the low four bits of the fifth byte fit; the higher ones are shifted out.
        length |= static_cast<uint32_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0)
            break;
    }
    // The fifth byte can set bit 31, which as an Int32 would be a negative length.
    if (length > 0x7fffffff)
        RaiseIo("System.IO", "IOException", "Invalid string length.");
    if (length == 0)
        return zentu::vm::ZentuStringNewUtf8("", 0);
    // Read in pieces, so a damaged length cannot ask for one huge buffer before the stream runs out.
    std::string text;
    while (text.size() < length)
    {
        // A length of 150000 is read as 65536, 65536 and 18928 bytes. Each piece is appended at
        // once because the next Fill reuses the same buffer.
        int32_t piece = static_cast<int32_t>(std::min<uint32_t>(length - static_cast<uint32_t>(text.size()), 65536));
        text.append(reinterpret_cast<const char*>(Fill(self, piece)), static_cast<size_t>(piece));
    }
    // Decoding waits until the pieces are joined; a multi-byte character split across two pieces
    // would otherwise be decoded as two broken halves.
    return zentu::corlib::NewStringFromUtf8Replacing(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

ManagedArray* System_IO_BinaryReader_ReadBytes_Int32(Reader* self, int32_t count_, const ZentuMethod*)
{
    if (count_ < 0)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Non-negative number required."));
    if (self->m_stream == nullptr)
        RaiseStreamClosed();
    // Fewer bytes at the end of the stream give a shorter array.
    std::string bytes;
    // A scratch array of its own bounds each request to 4096 bytes, so a large count_ costs no
    // more memory than the stream actually delivers.
    ManagedArray* piece = NewByteArray(4096);
    // A count of 0 skips the loop, so the stream is not read and an empty array comes back.
    while (static_cast<int32_t>(bytes.size()) < count_)
    {
        int32_t want = std::min<int32_t>(count_ - static_cast<int32_t>(bytes.size()), 4096);
        int32_t n = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(self->m_stream, piece, 0, want);
        // The end of the stream just stops the loop here, while Fill raises for it. Asking for 100
        // bytes with 40 left returns an array of 40.
        if (n <= 0)
            break;
        bytes.append(reinterpret_cast<const char*>(Bytes(piece)), static_cast<size_t>(n));
    }
    ManagedArray* result = NewByteArray(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(Bytes(result), bytes.data(), bytes.size());
    return result;
}

void System_IO_BinaryReader_Close(Reader* self, const ZentuMethod*)
{
    if (self->m_stream != nullptr)
        CallVirtual_System_IO_Stream_Close(self->m_stream);
    // The cleared field is what makes later reads raise in Fill and ReadBytes, and what makes a
    // repeated Close harmless.
    self->m_stream = nullptr;
}
void System_IO_BinaryReader_Dispose(Reader* self, const ZentuMethod*)
{
    CallVirtual_System_IO_BinaryReader_Close(self);
}

// StreamWriter.
void System_IO_StreamWriter_ctor_System_IO_Stream(TextWriter* self, System_IO_Stream_t* stream_, const ZentuMethod*)
{
    self->stream = Required(stream_, "stream");
    if (!CallVirtual_System_IO_Stream_get_CanWrite(stream_))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "Stream was not writable."));
}
void System_IO_StreamWriter_ctor_String(TextWriter* self, ManagedString* path_, const ZentuMethod*)
{
    // The writer creates this FileStream itself; its own Close is what closes the file. Errors in
    // opening it come out of the FileStream constructor.
    self->stream = reinterpret_cast<System_IO_Stream_t*>(
        New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess(path_, 2, 2));
}
System_IO_Stream_t* System_IO_StreamWriter_get_BaseStream(TextWriter* self, const ZentuMethod*) { return self->stream; }
void System_IO_StreamWriter_Write_String(TextWriter* self, ManagedString* value_, const ZentuMethod*)
{
    // Checked before the null test, so even writing null to a closed writer raises.
    if (self->stream == nullptr)
        RaiseIo("System", "ObjectDisposedException", "Cannot write to a closed TextWriter.");
    if (value_ == nullptr)
        return;
    std::string text = zentu::utils::ZentuUtf16ToUtf8(value_->chars, value_->length);
    // Nothing is held back in the writer: each call converts its text and passes it straight to
    // the stream.
    WriteBytes(self->stream, text.data(), text.size());
}
void System_IO_StreamWriter_WriteLine_String(TextWriter* self, ManagedString* value_, const ZentuMethod* method)
{
    // Both calls go to this class's Write directly, not through virtual dispatch. A null value_
    // writes nothing itself, so the line is just "\n", the terminator used on every platform.
    System_IO_StreamWriter_Write_String(self, value_, method);
    System_IO_StreamWriter_Write_String(self, zentu::vm::ZentuStringNewUtf8("\n", 1), method);
}
void System_IO_StreamWriter_Flush(TextWriter* self, const ZentuMethod*)
{
    // The writer has no buffer of its own, so flushing only forwards to the stream.
    if (self->stream != nullptr)
        CallVirtual_System_IO_Stream_Flush(self->stream);
}
void System_IO_StreamWriter_Close(TextWriter* self, const ZentuMethod*)
{
    if (self->stream != nullptr)
        CallVirtual_System_IO_Stream_Close(self->stream);
    self->stream = nullptr;
}
void System_IO_StreamWriter_Dispose(TextWriter* self, const ZentuMethod*)
{
    CallVirtual_System_IO_StreamWriter_Close(self);
}

// StreamReader.
namespace
{

// More bytes into the buffer after those not yet used; false at the end of the stream.
bool Refill(TextReader* self)
{
    if (self->stream == nullptr)
        RaiseIo("System", "ObjectDisposedException", "Cannot read from a closed TextReader.");
    // Created on the first read, so until then buffer is null and ReadLine has to test for that.
    if (self->buffer == nullptr)
        self->buffer = NewByteArray(4096);
    // Unread bytes move to the front to make room. With position 4000 and length 4096, 96 bytes
    // move to index 0 and up to 4000 more can be read. The ranges may overlap, hence memmove.
    int32_t keep = self->length - self->position;
    if (keep > 0 && self->position > 0)
        std::memmove(Bytes(self->buffer), Bytes(self->buffer) + self->position, static_cast<size_t>(keep));
    // Indices change even when the call goes on to return false, so an index a caller saved
    // earlier must be shifted by the old position.
    self->position = 0;
    self->length = keep;
    // Still full after the move means that all of it is unread, as with a line longer than the
    // buffer. Without growing, the read below would ask for 0 bytes and its result would be taken
    // for the end of the stream.
    if (self->length == static_cast<int32_t>(self->buffer->length))
    {
        ManagedArray* grown = NewByteArray(self->length * 2);
        std::memcpy(Bytes(grown), Bytes(self->buffer), static_cast<size_t>(self->length));
        self->buffer = grown;
    }
    int32_t n = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(
        self->stream, self->buffer, self->length, static_cast<int32_t>(self->buffer->length) - self->length);
    if (n <= 0)
        return false;
    self->length += n;
    // A read may deliver only one or two bytes, so the comparison waits until three are buffered,
    // and the flag keeps it from running again. The three bytes are the UTF-8 byte order mark,
    // skipped by starting at position 3.
    if (!self->startChecked && self->length >= 3)
    {
        self->startChecked = true;
        if (std::memcmp(Bytes(self->buffer), "\xef\xbb\xbf", 3) == 0)
            self->position = 3;
    }
    return true;
}

// Decodes the half-open range from `from` up to but not including `to`. Both are indices into the
// current buffer, so they must be taken after the last Refill.
ManagedString* Decode(TextReader* self, int32_t from, int32_t to)
{
    return zentu::corlib::NewStringFromUtf8Replacing(Bytes(self->buffer) + from, static_cast<size_t>(to - from));
}

} // namespace

void System_IO_StreamReader_ctor_System_IO_Stream(TextReader* self, System_IO_Stream_t* stream_, const ZentuMethod*)
{
    self->stream = Required(stream_, "stream");
    if (!CallVirtual_System_IO_Stream_get_CanRead(stream_))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "Stream was not readable."));
}
void System_IO_StreamReader_ctor_String(TextReader* self, ManagedString* path_, const ZentuMethod*)
{
    self->stream = reinterpret_cast<System_IO_Stream_t*>(
        New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess(path_, 3, 1));
}
System_IO_Stream_t* System_IO_StreamReader_get_BaseStream(TextReader* self, const ZentuMethod*) { return self->stream; }

ManagedString* System_IO_StreamReader_ReadLine(TextReader* self, const ZentuMethod*)
{
    // Each pass searches from position again after a Refill, because the refill may have moved the
    // bytes or replaced the buffer.
    for (;;)
    {
        int32_t found = -1;
        if (self->buffer != nullptr)
        {
            const uint8_t* bytes = Bytes(self->buffer);
            // Searching single bytes is enough: in UTF-8 the values of "\n" and "\r" never occur
            // inside a multi-byte character.
            for (int32_t i = self->position; i < self->length && found < 0; ++i)
                if (bytes[i] == '\n' || bytes[i] == '\r')
                    found = i;
        }
        if (found >= 0)
        {
            // A "\r" at the end of what is buffered may be the first half of "\r\n": read on first.
            if (Bytes(self->buffer)[found] == '\r' && found + 1 == self->length)
            {
                // Saved before Refill resets position to 0. With position 10, "\r" at 14 and
                // length 15, a failed Refill leaves five bytes at the start, and found becomes 14
                // - 10 = 4.
                int32_t before = self->position;
                if (Refill(self))
                    continue;
                found -= before; // the unread bytes moved to the buffer's start
            }
            // Fetched anew, since the Refill above may have put a larger array in place of the old
            // buffer.
            const uint8_t* bytes = Bytes(self->buffer);
            ManagedString* line = Decode(self, self->position, found);
            int32_t next = found + 1;
            // "\r\n" counts as one terminator. For "ab\r\ncd" found is 2, the line is "ab" and
            // position becomes 4; without this step an extra empty line would follow.
            if (bytes[found] == '\r' && next < self->length && bytes[next] == '\n')
                ++next;
            self->position = next;
            return line;
        }
        if (!Refill(self))
        {
            // Null means the end, while an empty line gives an empty string. So "a\n" yields "a"
            // and then null, with no empty line after the last terminator.
            if (self->length == self->position)
                return nullptr;
            // Final text without a terminator still counts as a line: "a\nb" yields "a", "b", then
            // null.
            ManagedString* rest = Decode(self, self->position, self->length);
            self->position = self->length;
            return rest;
        }
    }
}

ManagedString* System_IO_StreamReader_ReadToEnd(TextReader* self, const ZentuMethod*)
{
    // Each Refill keeps the unread bytes and doubles a full buffer, so the whole remainder ends up
    // in one array and is decoded in one go, with no character split.
    while (Refill(self))
    {
    }
    if (self->buffer == nullptr)
        return zentu::vm::ZentuStringNewUtf8("", 0);
    ManagedString* rest = Decode(self, self->position, self->length);
    // Marks everything as consumed. A further ReadToEnd then decodes an empty range, where
    // ReadLine would return null.
    self->position = self->length;
    return rest;
}

void System_IO_StreamReader_Close(TextReader* self, const ZentuMethod*)
{
    // Closes the underlying stream as well, including one that the caller passed in.
    if (self->stream != nullptr)
        CallVirtual_System_IO_Stream_Close(self->stream);
    self->stream = nullptr;
}
void System_IO_StreamReader_Dispose(TextReader* self, const ZentuMethod*)
{
    // Virtual for the same reason as in the other classes: an overriding Close also takes effect
    // on Dispose.
    CallVirtual_System_IO_StreamReader_Close(self);
}
