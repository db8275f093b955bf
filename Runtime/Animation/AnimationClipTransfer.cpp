// AnimationClip's four transfers and the stored form of every record inside it. Reads are checked:
// every count and size is compared with the bytes left before anything is sized from it, and a clip
// whose stored form is damaged is refused as a whole with one load error.
//
// Rules kept: every count and length read is checked before anything is sized from it (negative counts, counts whose
// records cannot fit in the bytes left, static vectors over their capacity 134, 4, 20, 52, damage in the muscle
// clip, a compressed curve whose vectors disagree or whose bit size passes 32, a stream ending inside the clip); a
// refused clip logs "The animation clip '<name>' could not be loaded: <reason>." and keeps nothing it read. The
// muscle block reserved from `m_MuscleClipSize` stays within what the bytes left can describe. No array is taken
// from a resource image: nothing marks one, so key blocks and bindings are always read into storage the clip owns.
// The muscle clip goes through the runtime's `BlobTransfer` in the clip's `ChainedAllocator` (blocks of 4096 bytes).
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Kinetra/BlobTransfer.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/TransferFunctions.h"

using kinetra::BlobTransfer;
using kinetra::animation::ClipMuscleConstant;

// ReadKeys and WriteKeys move keys as raw blocks, so a key's memory layout is its stored layout. A
// key is a time plus a value, an in slope and an out slope: 4 + 3 * 4 = 16, 4 + 3 * 12 = 40 and 4
// + 3 * 16 = 52 bytes. Padding or a new member would change the stored form, and these checks stop
// the build when that happens.
static_assert(sizeof(KeyframeTpl<float>) == 16, "float keys are stored as 16-byte records");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40, "Vector3f keys are stored as 40-byte records");
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52, "rotation keys are stored as 52-byte records");

namespace
{
// The bounded reader of one clip: reads through the transfer's cursor and keeps the first failure.
class ClipReader
{
public:
    // Both members are references into the caller's transfer, which must outlive the reader. Reads
    // made through the reader and through the transfer advance the same cursor, so they can be
    // mixed as long as they follow the stored order.
    explicit ClipReader(BinaryReadTransfer& transfer) : m_Transfer(transfer), m_Cursor(transfer.GetCursor()) {}

    BinaryReadTransfer& GetTransfer() { return m_Transfer; }
    CacheReadCursor& GetCursor() { return m_Cursor; }
    bool Failed() const { return !m_Error.empty(); }
    const std::string& GetError() const { return m_Error; }
    // Later failures usually follow from the first one, so only the first reason is kept. Failed()
    // tests this text, so `why` must not be empty.
    void Fail(const std::string& why)
    {
        if (m_Error.empty())
            m_Error = why;
    }
    // A read past the end yields zeros: that is a damaged clip too.
    bool CheckStream()
    {
        // Single reads do not test for the end. ReadCount calls this before it trusts a count, and
        // the clip's read transfer calls it again before the muscle clip and at the very end,
        // which catches an overrun in plain fields.
        if (m_Cursor.IsOutOfBounds())
            Fail("the data ends inside the clip");
        return !Failed();
    }

    template <class T>
    void Read(T& value)
    {
        // After a failure the value keeps what it had and the cursor stands still. The record
        // readers can therefore run on to their end without testing after each field.
        if (Failed())
            return;
        if constexpr (std::is_same_v<T, bool>)
        {
            // The byte is compared with zero instead of being read straight into the bool, because
            // a bool holding anything but 0 or 1 is undefined behaviour.
            uint8_t byte = 0;
            m_Cursor.Read(byte);
            value = byte != 0;
        }
        else
            m_Cursor.Read(value);
    }
    void Align()
    {
        if (!Failed())
            m_Cursor.Align4();
    }
    // An Int32 count of records of at least minimumBytes stored bytes each; false (and 0) when it is
    // negative or the bytes left cannot hold that many.
    bool ReadCount(uint32_t& count, uint64_t minimumBytes, const char* what)
    {
        // Cleared first, so that a failed call leaves the caller with no entries.
        count = 0;
        int32_t stored = 0;
        Read(stored);
        if (!CheckStream())
            return false;
        // This has to come before the conversion below, where -1 would turn into more than four
        // billion entries.
        if (stored < 0)
        {
            Fail(std::string("'") + what + "' has a negative count");
            return false;
        }
        // The product is taken in 64 bits so that it cannot wrap: 2,000,000,000 records of 52
        // bytes make 104,000,000,000. With 100 bytes left and a minimum of 16, a count of 6 passes
        // (96 bytes) and 7 is refused (112).
        if (uint64_t(stored) * minimumBytes > m_Cursor.GetRemaining())
        {
            Fail(std::string("'") + what + "' has " + std::to_string(stored) +
                 " entries, more than the bytes left can hold");
            return false;
        }
        count = static_cast<uint32_t>(stored);
        return true;
    }
    void ReadBytes(void* buffer, uint64_t n)
    {
        // The test for zero keeps an empty vector's data(), which may be null, away from the
        // cursor.
        if (!Failed() && n != 0)
            m_Cursor.ReadDirect(buffer, n);
    }
    void ReadString(std::string& text, const char* what)
    {
        uint32_t length = 0;
        if (!ReadCount(length, 1, what))
            return;
        // ReadCount has held the length to the bytes left, so a damaged length cannot cause a huge
        // allocation here. A string is stored as its count, its characters and padding to four
        // bytes.
        text.resize(length);
        ReadBytes(text.data(), length);
        Align();
    }
    void ReadPPtr(int32_t& instanceID)
    {
        if (!Failed())
            m_Transfer.TransferPPtr(instanceID);
    }

private:
    BinaryReadTransfer& m_Transfer;
    CacheReadCursor& m_Cursor;
    std::string m_Error;
};

// ---- Writing ----

void WriteString(BinaryWriteTransfer& transfer, std::string& text)
{
    transfer.Transfer(text, "data");
    transfer.Align();
}

// Counts are stored as signed 32-bit numbers, the form ReadCount expects. The cast does not test
// the range, so a list must have fewer than 2^31 entries.
void WriteCount(BinaryWriteTransfer& transfer, uint64_t count)
{
    const int32_t stored = static_cast<int32_t>(count);
    transfer.GetCursor().Write(stored);
}

template <class T>
void WriteKeys(BinaryWriteTransfer& transfer, AnimationCurveTpl<T>& curve)
{
    // The keys go out as one block straight after their count. No Align is needed, since 16, 40
    // and 52 are all multiples of four. The infinity modes are copied into locals because Transfer
    // is given a variable to work on.
    const auto& keys = curve.GetKeys();
    WriteCount(transfer, keys.size());
    transfer.GetCursor().WriteDirect(keys.data(), keys.size() * sizeof(KeyframeTpl<T>));
    int32_t pre = curve.GetPreInfinity(), post = curve.GetPostInfinity();
    transfer.Transfer(pre, "m_PreInfinity");
    transfer.Transfer(post, "m_PostInfinity");
}

// The WriteRecord overloads fix the stored field order, which is not the order of the struct
// members: here the curve comes before the path. Each overload must stay in step with its
// ReadRecord and with DescribeClip, or everything after the changed field is misread.
void WriteRecord(BinaryWriteTransfer& t, QuaternionCurve& r)
{
    WriteKeys(t, r.curve);
    WriteString(t, r.path);
}
void WriteRecord(BinaryWriteTransfer& t, Vector3Curve& r)
{
    WriteKeys(t, r.curve);
    WriteString(t, r.path);
}
void WriteRecord(BinaryWriteTransfer& t, FloatCurve& r)
{
    WriteKeys(t, r.curve);
    WriteString(t, r.attribute);
    WriteString(t, r.path);
    t.Transfer(r.classID, "classID");
    t.TransferPPtr(r.script);
}
// These keys are written field by field and not as a block, because the value is an object
// reference and has to pass through TransferPPtr. A stored key takes 4 + 8 = 12 bytes, so the
// in-memory struct could not be copied as it is.
void WriteRecord(BinaryWriteTransfer& t, PPtrCurve& r)
{
    WriteCount(t, r.curve.size());
    for (PPtrKeyframe& key : r.curve)
    {
        t.Transfer(key.time, "time");
        t.TransferPPtr(key.value);
    }
    WriteString(t, r.attribute);
    WriteString(t, r.path);
    t.Transfer(r.classID, "classID");
    t.TransferPPtr(r.script);
}
// The length can be any number of bytes, so the block is padded: 5 bytes of data take 4 + 5 + 3 =
// 12 in the stream.
void WriteData(BinaryWriteTransfer& t, std::vector<uint8_t>& data)
{
    WriteCount(t, data.size());
    t.GetCursor().WriteDirect(data.data(), data.size());
    t.Align();
}
// The three packed vectors are stored differently. The times have a bit size, the values have
// none, and the slopes have a range and a start before their data and a bit size after it. Each
// one-byte bit size is followed by an Align so that the next field starts on a four-byte boundary.
void WriteRecord(BinaryWriteTransfer& t, CompressedAnimationCurve& r)
{
    WriteString(t, r.m_Path);
    t.Transfer(r.m_Times.m_NumItems, "m_NumItems");
    WriteData(t, r.m_Times.m_Data);
    t.Transfer(r.m_Times.m_BitSize, "m_BitSize");
    t.Align();
    t.Transfer(r.m_Values.m_NumItems, "m_NumItems");
    WriteData(t, r.m_Values.m_Data);
    t.Align();
    t.Transfer(r.m_Slopes.m_NumItems, "m_NumItems");
    t.Transfer(r.m_Slopes.m_Range, "m_Range");
    t.Transfer(r.m_Slopes.m_Start, "m_Start");
    WriteData(t, r.m_Slopes.m_Data);
    t.Transfer(r.m_Slopes.m_BitSize, "m_BitSize");
    t.Align();
    t.Transfer(r.m_PreInfinity, "m_PreInfinity");
    t.Transfer(r.m_PostInfinity, "m_PostInfinity");
}
// The fields add up to 4 + 4 + 8 + 2 + 1 + 1 = 20 bytes, the kGenericBindingBytes of the count
// check. That is a multiple of four, so consecutive bindings need no padding.
void WriteRecord(BinaryWriteTransfer& t, GenericBinding& r)
{
    t.Transfer(r.path, "path");
    t.Transfer(r.attribute, "attribute");
    t.TransferPPtr(r.script);
    t.Transfer(r.classID, "classID");
    t.Transfer(r.customType, "customType");
    t.Transfer(r.isPPtrCurve, "isPPtrCurve");
}
// A bare int32_t record is an object reference and not a number. A list of ordinary integers must
// not go through WriteList, since this overload would pick it up and store its entries as
// references.
void WriteRecord(BinaryWriteTransfer& t, int32_t& reference) { t.TransferPPtr(reference); }
void WriteRecord(BinaryWriteTransfer& t, AnimationEvent& r)
{
    t.Transfer(r.time, "time");
    WriteString(t, r.functionName);
    WriteString(t, r.data);
    t.TransferPPtr(r.objectReferenceParameter);
    t.Transfer(r.floatParameter, "floatParameter");
    t.Transfer(r.intParameter, "intParameter");
    t.Transfer(r.messageOptions, "messageOptions");
}

// The record type picks the WriteRecord overload, and ReadList does the same with ReadRecord. A
// new kind of record therefore needs one overload on each side and a minimum size for its count
// check.
template <class List>
void WriteList(BinaryWriteTransfer& t, List& list)
{
    WriteCount(t, list.size());
    for (auto& record : list)
        WriteRecord(t, record);
}

// ---- Reading ----

// Smallest stored size of each record, for the count checks.
constexpr uint64_t kMinKeyedCurveBytes = 4 + 8;
// An empty string is stored as its count alone. Each minimum below assumes empty strings and empty
// lists; a minimum larger than a real record would make ReadCount refuse sound clips.
constexpr uint64_t kMinStringBytes = 4;
// Rotation, position and scale curves: keys, infinity modes, path.
constexpr uint64_t kMinPathCurveBytes = kMinKeyedCurveBytes + kMinStringBytes;
// The count of keys and the infinity modes take 12 bytes, two empty strings 8, the class id 4 and
// the script reference 8, which makes 32.
constexpr uint64_t kMinFloatCurveBytes = kMinKeyedCurveBytes + 2 * kMinStringBytes + 4 + 8;
// No infinity modes are stored for these curves, so the minimum is 4 + 8 + 4 + 8 = 24.
constexpr uint64_t kMinPPtrCurveBytes = 4 + 2 * kMinStringBytes + 4 + 8;
constexpr uint64_t kPPtrKeyframeBytes = 12;
// An empty path takes 4 bytes. The times take 12 (item count, data count, padded bit size), the
// values 8, the slopes 20 (with range and start) and the infinity modes 8, which makes 52 in all.
constexpr uint64_t kMinCompressedCurveBytes = kMinStringBytes + 12 + 8 + 20 + 8;
constexpr uint64_t kGenericBindingBytes = 20;
constexpr uint64_t kPPtrBytes = 8;
// The time takes 4 bytes, two empty strings 8, the object reference 8, and the float, the integer
// and the options 12 together: 32.
constexpr uint64_t kMinEventBytes = 4 + 2 * kMinStringBytes + 8 + 12;

template <class T>
void ReadKeys(ClipReader& reader, AnimationCurveTpl<T>& curve, const char* what)
{
    using Key = KeyframeTpl<T>;
    // Nothing in a clip's stored form marks its key blocks as coming from a resource image, so keys are
    // always read from the stream (as one block).
    std::vector<Key> keys;
    uint32_t count = 0;
    if (!reader.ReadCount(count, sizeof(Key), what))
        return;
    // The count was checked against the full key size, so this allocation is no larger than the
    // bytes left in the stream.
    keys.resize(count);
    reader.ReadBytes(keys.data(), uint64_t(count) * sizeof(Key));
    int32_t pre = 2, post = 2;
    reader.Read(pre);
    reader.Read(post);
    // The curve is changed only when no failure has been recorded, and then in one go. If the
    // stream ends within the two infinity modes, they read as zero and the ReadCount of the path
    // string that follows reports it.
    if (reader.Failed())
        return;
    curve.GetKeys().Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
}

void ReadRecord(ClipReader& r, QuaternionCurve& c)
{
    ReadKeys(r, c.curve, "m_Curve");
    r.ReadString(c.path, "path");
}
void ReadRecord(ClipReader& r, Vector3Curve& c)
{
    ReadKeys(r, c.curve, "m_Curve");
    r.ReadString(c.path, "path");
}
void ReadRecord(ClipReader& r, FloatCurve& c)
{
    ReadKeys(r, c.curve, "m_Curve");
    r.ReadString(c.attribute, "attribute");
    r.ReadString(c.path, "path");
    r.Read(c.classID);
    r.ReadPPtr(c.script);
}
void ReadRecord(ClipReader& r, PPtrCurve& c)
{
    uint32_t count = 0;
    if (!r.ReadCount(count, kPPtrKeyframeBytes, "curve"))
        return;
    // assign replaces keys from an earlier read instead of adding to them. If a read fails inside
    // the loop, the remaining keys keep their default values and the loop runs on without moving
    // the cursor.
    c.curve.assign(count, PPtrKeyframe());
    for (PPtrKeyframe& key : c.curve)
    {
        r.Read(key.time);
        r.ReadPPtr(key.value);
    }
    r.ReadString(c.attribute, "attribute");
    r.ReadString(c.path, "path");
    r.Read(c.classID);
    r.ReadPPtr(c.script);
}
void ReadData(ClipReader& r, std::vector<uint8_t>& data)
{
    uint32_t count = 0;
    if (!r.ReadCount(count, 1, "m_Data"))
        return;
    data.resize(count);
    r.ReadBytes(data.data(), count);
    r.Align();
}
void ReadRecord(ClipReader& r, CompressedAnimationCurve& c)
{
    r.ReadString(c.m_Path, "m_Path");
    r.Read(c.m_Times.m_NumItems);
    ReadData(r, c.m_Times.m_Data);
    r.Read(c.m_Times.m_BitSize);
    r.Align();
    r.Read(c.m_Values.m_NumItems);
    ReadData(r, c.m_Values.m_Data);
    // ReadData has already aligned the cursor. The second Align mirrors the one in WriteRecord, so
    // both sides show the same steps.
    r.Align();
    r.Read(c.m_Slopes.m_NumItems);
    r.Read(c.m_Slopes.m_Range);
    r.Read(c.m_Slopes.m_Start);
    ReadData(r, c.m_Slopes.m_Data);
    r.Read(c.m_Slopes.m_BitSize);
    r.Align();
    r.Read(c.m_PreInfinity);
    r.Read(c.m_PostInfinity);
    // The vectors can be compared only once the whole record is in. Check returns null for a
    // consistent curve and otherwise the reason, which then refuses the whole clip. This has to
    // happen before DecompressRotationCurves works from the stored item counts and bit sizes.
    if (!r.Failed())
        if (const char* why = c.Check())
            r.Fail(why);
}
void ReadRecord(ClipReader& r, GenericBinding& b)
{
    r.Read(b.path);
    r.Read(b.attribute);
    r.ReadPPtr(b.script);
    r.Read(b.classID);
    r.Read(b.customType);
    r.Read(b.isPPtrCurve);
}
void ReadRecord(ClipReader& r, int32_t& reference) { r.ReadPPtr(reference); }
void ReadRecord(ClipReader& r, AnimationEvent& e)
{
    r.Read(e.time);
    r.ReadString(e.functionName, "functionName");
    r.ReadString(e.data, "data");
    r.ReadPPtr(e.objectReferenceParameter);
    r.Read(e.floatParameter);
    r.Read(e.intParameter);
    r.Read(e.messageOptions);
}

// Resizes the list to exactly the stored count (default records) and reads each in place.
template <class List>
void ReadList(ClipReader& reader, List& list, uint64_t minimumBytes, const char* what)
{
    uint32_t count = 0;
    if (!reader.ReadCount(count, minimumBytes, what))
        return;
    // The old records leave with `fresh`, so a second read replaces the list. When the count is
    // refused the list stays as it was, and DiscardLoadedData empties it at the end of the
    // transfer.
    List fresh(count);
    list.swap(fresh);
    for (auto& record : list)
    {
        // Without this test a failure in the first record of a long list would still walk through
        // all the others.
        if (reader.Failed())
            return;
        ReadRecord(reader, record);
    }
}

// ---- Type tree ----

// Declares the stored layout through the type-tree transfer; nodes lie outside the object (no offsets).
class ClipDescriber
{
public:
    explicit ClipDescriber(TypeTreeTransfer& transfer) : m_Transfer(transfer) {}

    // Nodes nest by the order of the calls, so each Open needs its Close, with the children
    // declared in between.
    void Open(const char* name, const std::string& type, int flags = 0)
    {
        m_Transfer.BeginNode(name, type, nullptr, flags);
    }
    void Close() { m_Transfer.EndNode(); }
    void Align() { m_Transfer.Align(); }
    void Plain(const char* name, const char* type, int32_t size, int flags = 0)
    {
        Open(name, type, flags);
        // The size is given by hand because the node has no address in the object. It must be set
        // before Close, while the new node is still the current one.
        m_Transfer.GetCurrentNode()->m_ByteSize = size;
        Close();
    }
    void Int(const char* name, int flags = 0) { Plain(name, "int", 4, flags); }
    void UInt(const char* name, int flags = 0) { Plain(name, "unsigned int", 4, flags); }
    void Float(const char* name, int flags = 0) { Plain(name, "float", 4, flags); }
    void String(const char* name, int flags = 0)
    {
        Open(name, "string", flags);
        m_Transfer.BeginArrayNode("Array", "Array", nullptr, 0x1);
        Plain("data", "char", 1);
        m_Transfer.EndArrayNode();
        Align();
        Close();
    }
    void PPtr(const char* name, const char* type)
    {
        Open(name, type);
        // The id is a throwaway: the transfer needs a variable to describe a reference, and no
        // real one is at hand.
        int32_t id = 0;
        m_Transfer.TransferPPtr(id);
        Close();
    }
    // `element` is called once and declares a single entry, whatever number a clip holds. It must
    // open exactly one node, or the array's layout no longer matches the stream.
    template <class Element>
    void Vector(const char* name, int flags, Element element)
    {
        Open(name, "vector", flags);
        m_Transfer.BeginArrayNode("Array", "Array", nullptr, 0);
        element();
        m_Transfer.EndArrayNode();
        Close();
    }
    void Vector3(const char* name)
    {
        Open(name, "Vector3f", 0x200000);
        Float("x");
        Float("y");
        Float("z");
        Close();
    }
    void Quaternion(const char* name)
    {
        Open(name, "Quaternionf", 0x200000);
        Float("x");
        Float("y");
        Float("z");
        Float("w");
        Close();
    }
    // A keyed curve of values declared by `value(name)`.
    template <class Value>
    void KeyedCurve(const char* name, Value value)
    {
        // `value` is called for the value and both slopes, so one function serves float, Vector3f
        // and Quaternionf curves. The children must keep the order of the raw key block: time,
        // value, inSlope, outSlope.
        Open(name, "AnimationCurve");
        m_Transfer.SetVersion(2);
        Vector("m_Curve", 0x1,
               [&]
               {
                   Open("data", "Keyframe");
                   Float("time");
                   value("value");
                   value("inSlope");
                   value("outSlope");
                   Close();
               });
        Int("m_PreInfinity", 0x1);
        Int("m_PostInfinity", 0x1);
        Close();
    }
    // A packed bit vector: the integer form has a bit size, the float form a range and start as well, the
    // rotation form neither.
    void PackedBits(const char* name, bool floatForm, bool hasBitSize)
    {
        Open(name, "PackedBitVector");
        UInt("m_NumItems");
        if (floatForm)
        {
            Float("m_Range");
            Float("m_Start");
        }
        // The range and start come before the data and the bit size after it, as in the
        // WriteRecord of a compressed curve. The Align after the data accounts for the padding
        // that WriteData adds.
        Vector("m_Data", 0, [&] { Plain("data", "UInt8", 1); });
        Align();
        if (hasBitSize)
            Plain("m_BitSize", "UInt8", 1);
        Align();
        Close();
    }

private:
    TypeTreeTransfer& m_Transfer;
};

// Float curves and object-reference curves end with the same four fields, so both share this
// declaration. Changing it changes the described layout of both.
void DescribeCurveTarget(ClipDescriber& d)
{
    d.String("attribute");
    d.String("path");
    d.Int("classID");
    d.PPtr("script", "PPtr<MonoScript>");
}

// The nodes must follow the binary write field by field, since they describe that very stream. A
// new stored field needs the same place in the write, the read and this function, and a field that
// holds a reference also belongs in the remap transfer.
void DescribeClip(ClipDescriber& d, TypeTreeTransfer& transfer)
{
    auto float1 = [&](const char* name) { d.Float(name); };
    auto vector3 = [&](const char* name) { d.Vector3(name); };
    auto quaternion = [&](const char* name) { d.Quaternion(name); };
    d.Int("m_AnimationType");
    d.Plain("m_Compressed", "bool", 1, 0x10);
    d.Plain("m_UseHighQualityCurve", "bool", 1, 0x10);
    d.Align();
    d.Vector("m_RotationCurves", 0x1,
             [&]
             {
                 d.Open("data", "QuaternionCurve");
                 d.KeyedCurve("curve", quaternion);
                 d.String("path");
                 d.Close();
             });
    d.Vector("m_CompressedRotationCurves", 0x1,
             [&]
             {
                 d.Open("data", "CompressedAnimationCurve");
                 d.String("m_Path");
                 d.PackedBits("m_Times", false, true);
                 d.PackedBits("m_Values", false, false);
                 d.PackedBits("m_Slopes", true, true);
                 d.Int("m_PreInfinity");
                 d.Int("m_PostInfinity");
                 d.Close();
             });
    // Position and scale lists have the same layout and are neighbours in the stream, so one loop
    // declares both. The order of the names is the stored order.
    for (const char* name : {"m_PositionCurves", "m_ScaleCurves"})
        d.Vector(name, 0x1,
                 [&]
                 {
                     d.Open("data", "Vector3Curve");
                     d.KeyedCurve("curve", vector3);
                     d.String("path");
                     d.Close();
                 });
    d.Vector("m_FloatCurves", 0x1,
             [&]
             {
                 d.Open("data", "FloatCurve");
                 d.KeyedCurve("curve", float1);
                 DescribeCurveTarget(d);
                 d.Close();
             });
    d.Vector("m_PPtrCurves", 0x1,
             [&]
             {
                 d.Open("data", "PPtrCurve");
                 d.Vector("curve", 0,
                          [&]
                          {
                              d.Open("data", "PPtrKeyframe");
                              d.Float("time");
                              d.PPtr("value", "PPtr<Object>");
                              d.Close();
                          });
                 DescribeCurveTarget(d);
                 d.Close();
             });
    d.Float("m_SampleRate");
    d.Int("m_WrapMode");
    d.Open("m_Bounds", "AABB");
    d.Vector3("m_Center");
    d.Vector3("m_Extent");
    d.Close();
    d.UInt("m_MuscleClipSize");
    // The muscle clip is declared from a default temporary: nothing is reserved or allocated.
    {
        BlobTransfer<TypeTreeTransfer> blob(transfer, nullptr);
        ClipMuscleConstant temporary;
        blob.Transfer(temporary, "m_MuscleClip");
    }
    d.Open("m_ClipBindingConstant", "AnimationClipBindingConstant");
    d.Vector("genericBindings", 0,
             [&]
             {
                 d.Open("data", "GenericBinding");
                 d.UInt("path");
                 d.UInt("attribute");
                 d.PPtr("script", "PPtr<Object>");
                 d.Plain("classID", "UInt16", 2);
                 d.Plain("customType", "UInt8", 1);
                 d.Plain("isPPtrCurve", "UInt8", 1);
                 d.Close();
             });
    d.Vector("pptrCurveMapping", 0, [&] { d.PPtr("data", "PPtr<Object>"); });
    d.Close();
    d.Vector("m_Events", 0x1,
             [&]
             {
                 d.Open("data", "AnimationEvent");
                 d.Float("time");
                 d.String("functionName");
                 d.String("data");
                 d.PPtr("objectReferenceParameter", "PPtr<Object>");
                 d.Float("floatParameter");
                 d.Int("intParameter");
                 d.Int("messageOptions");
                 d.Close();
             });
}

// ---- Remap ----

struct MetaFlagScope
{
    // Ties the pop to the end of the block, so each push of flags is undone exactly once, on every
    // way out.
    MetaFlagScope(PPtrRemapTransfer& transfer, int32_t flags) : m_Transfer(transfer) { transfer.PushMetaFlags(flags); }
    ~MetaFlagScope() { m_Transfer.PopMetaFlags(); }
    PPtrRemapTransfer& m_Transfer;
};
} // namespace

void AnimationClip::PrepareMuscleClip(uint64_t limit)
{
    // An existing muscle clip is kept as it is, and a read then fills that same object.
    if (m_MuscleClip != nullptr)
        return;
    // Reserving first lets the clip and the arrays read after it share one block. With a recorded
    // size of 50000 and a limit of 12096, 12096 bytes are reserved. The New below can yield null,
    // so callers have to test m_MuscleClip.
    m_ClipAllocator.Reserve(std::min<uint64_t>(m_MuscleClipSize, limit));
    m_MuscleClip = kinetra::memory::New<ClipMuscleConstant>(m_ClipAllocator);
}

ClipMuscleConstant* AnimationClip::GetOrCreateMuscleClip()
{
    // No limit is needed here, because m_MuscleClipSize does not come from a stream being read at
    // this moment. The result is null when the allocation fails.
    PrepareMuscleClip(UINT64_MAX);
    return m_MuscleClip;
}

void AnimationClip::CompressRotationCurves(AnimationVector<CompressedAnimationCurve>& out)
{
    // Clearing before the resize gives default records throughout, so nothing of an earlier
    // content of `out` remains. Entry i of `out` belongs to rotation curve i.
    out.clear();
    out.resize(m_RotationCurves.size());
    bool warned = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& curve = m_RotationCurves[i];
        CompressedAnimationCurve::CompressQuaternionCurve(out[i], curve);
        // Only the first key is tested. The small tolerance lets rounding pass: -0.000005 is
        // accepted, while -0.01 is reported. `warned` keeps it to one message per call, however
        // many curves are affected, and the curve is compressed either way.
        if (!warned && curve.curve.GetKeyCount() > 0 && curve.curve.GetKey(0).time < -0.00001f)
        {
            const std::string message = std::string("Animation Clip ") + GetName() +
                                        " contains negative time keys. This may cause your animation to look wrong, "
                                        "as negative time keys are not supported in compressed animation clips!";
            LogMessage(message.c_str(), 0, __FILE__, 1606, LogModeInfo, GetInstanceID());
            warned = true;
        }
    }
}

void AnimationClip::DecompressRotationCurves(const AnimationVector<CompressedAnimationCurve>& curves)
{
    // The old rotation curves are replaced, not added to. Each new record starts from its defaults
    // and is filled from the compressed curve with the same index.
    AnimationVector<QuaternionCurve> fresh(curves.size());
    m_RotationCurves.swap(fresh);
    for (size_t i = 0; i < curves.size(); ++i)
        CompressedAnimationCurve::DecompressQuaternionCurve(curves[i], m_RotationCurves[i]);
}

// ReleaseMuscleData also sets the recorded size to 0, so GetLoadedMuscleClip returns null
// afterwards. The object itself lives on as a clip without curves or events.
void AnimationClip::DiscardLoadedData()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    m_Events.clear();
    ReleaseMuscleData();
}

void AnimationClip::VirtualRedirectTransfer(BinaryWriteTransfer& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed");
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve");
    transfer.Align();
    // Both rotation lists are in the stream in either case, one of them empty, so the layout does
    // not depend on the flag. The compressed form is built in a temporary, and m_RotationCurves
    // stays as it is.
    if (m_Compressed)
    {
        AnimationVector<QuaternionCurve> none;
        WriteList(transfer, none);
        AnimationVector<CompressedAnimationCurve> compressed;
        CompressRotationCurves(compressed);
        WriteList(transfer, compressed);
    }
    else
    {
        WriteList(transfer, m_RotationCurves);
        AnimationVector<CompressedAnimationCurve> none;
        WriteList(transfer, none);
    }
    WriteList(transfer, m_PositionCurves);
    WriteList(transfer, m_ScaleCurves);
    WriteList(transfer, m_FloatCurves);
    WriteList(transfer, m_PPtrCurves);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds.m_Center.x, "x");
    transfer.Transfer(m_Bounds.m_Center.y, "y");
    transfer.Transfer(m_Bounds.m_Center.z, "z");
    transfer.Transfer(m_Bounds.m_Extent.x, "x");
    transfer.Transfer(m_Bounds.m_Extent.y, "y");
    transfer.Transfer(m_Bounds.m_Extent.z, "z");
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    // The layout has a muscle clip for legacy clips too, so one is made here when there is none.
    // Writing can therefore leave m_MuscleClip set on a legacy clip. GetLength and
    // GetLoadedMuscleClip do not go by the pointer alone: they also test the type and the recorded
    // size.
    PrepareMuscleClip(UINT64_MAX);
    BlobTransfer<BinaryWriteTransfer> blob(transfer, &m_ClipAllocator);
    if (m_MuscleClip != nullptr)
        blob.Transfer(*m_MuscleClip, "m_MuscleClip");
    else
    {
        // Out of memory: the stream still gets a complete default muscle clip.
        ClipMuscleConstant temporary;
        blob.Transfer(temporary, "m_MuscleClip");
    }
    WriteList(transfer, m_ClipBindingConstant.genericBindings);
    WriteList(transfer, m_ClipBindingConstant.pptrCurveMapping);
    WriteList(transfer, m_Events);
}

void AnimationClip::VirtualRedirectTransfer(BinaryReadTransfer& transfer)
{
    NamedObject::Transfer(transfer);
    ClipReader reader(transfer);
    // From here on the reads run straight through, and a failure turns the later ones into no-ops.
    // The fields must be read in exactly the order in which the write transfer puts them out.
    reader.Read(m_AnimationType);
    reader.Read(m_Compressed);
    reader.Read(m_UseHighQualityCurve);
    reader.Align();
    {
        // Exactly one rotation list is used; the other is read and dropped.
        AnimationVector<QuaternionCurve> dropped;
        // m_Compressed has been read by now and decides where the list goes. The unused list
        // cannot be skipped, because only reading it brings the cursor to the next field.
        ReadList(reader, m_Compressed ? dropped : m_RotationCurves, kMinPathCurveBytes, "m_RotationCurves");
        AnimationVector<CompressedAnimationCurve> compressed;
        ReadList(reader, compressed, kMinCompressedCurveBytes, "m_CompressedRotationCurves");
        // After a failure the compressed curves may be incomplete or may not have passed Check, so
        // they must not be decoded.
        if (m_Compressed && !reader.Failed())
            DecompressRotationCurves(compressed);
    }
    ReadList(reader, m_PositionCurves, kMinPathCurveBytes, "m_PositionCurves");
    ReadList(reader, m_ScaleCurves, kMinPathCurveBytes, "m_ScaleCurves");
    ReadList(reader, m_FloatCurves, kMinFloatCurveBytes, "m_FloatCurves");
    ReadList(reader, m_PPtrCurves, kMinPPtrCurveBytes, "m_PPtrCurves");
    reader.Read(m_SampleRate);
    reader.Read(m_WrapMode);
    reader.Read(m_Bounds.m_Center.x);
    reader.Read(m_Bounds.m_Center.y);
    reader.Read(m_Bounds.m_Center.z);
    reader.Read(m_Bounds.m_Extent.x);
    reader.Read(m_Bounds.m_Extent.y);
    reader.Read(m_Bounds.m_Extent.z);
    reader.Read(m_MuscleClipSize);
    // The muscle clip is read through the transfer and not through the reader, so it would not
    // notice an earlier failure. This test keeps it from starting at a wrong position or with a
    // size that was never read.
    if (reader.CheckStream())
    {
        // The recorded size comes from the file: the one reserved block is kept within what the bytes left
        // can describe (as the avatar does); any shortfall of a sound file is met by further blocks.
        PrepareMuscleClip(transfer.GetCursor().GetRemaining() * 8 + kClipBlockSize);
        BlobTransfer<BinaryReadTransfer> blob(transfer, &m_ClipAllocator);
        // A failed allocation is reported through the blob, so it takes the same way to the load
        // error as damaged data.
        if (m_MuscleClip == nullptr)
            blob.Fail("an allocation failed");
        else
            blob.Transfer(*m_MuscleClip, "m_MuscleClip");
        // The blob keeps its own error. Handing it to the reader stops the three lists below,
        // which would otherwise read from an unknown position.
        if (blob.CheckStream() == false)
            reader.Fail("its muscle clip is damaged: " + blob.GetError());
    }
    ReadList(reader, m_ClipBindingConstant.genericBindings, kGenericBindingBytes, "genericBindings");
    ReadList(reader, m_ClipBindingConstant.pptrCurveMapping, kPPtrBytes, "pptrCurveMapping");
    ReadList(reader, m_Events, kMinEventBytes, "m_Events");
    // This covers all the reads above, including an overrun in the last event's plain fields that
    // no count check has seen yet.
    if (reader.CheckStream())
        return;
    // A damaged clip is not kept in part: it is left without curves, events or muscle data.
    ErrorString(std::string("The animation clip '") + GetName() + "' could not be loaded: " + reader.GetError() + ".",
                GetInstanceID());
    DiscardLoadedData();
}

// Only object references are visited here. A new field that holds an instance id has to be added
// to this function too, or it keeps its old id when references are remapped.
void AnimationClip::VirtualRedirectTransfer(PPtrRemapTransfer& transfer)
{
    NamedObject::Transfer(transfer);
    {
        MetaFlagScope scope(transfer, 0x1);
        for (FloatCurve& curve : m_FloatCurves)
            transfer.TransferPPtr(curve.script);
        for (PPtrCurve& curve : m_PPtrCurves)
        {
            for (PPtrKeyframe& key : curve.curve)
                transfer.TransferPPtr(key.value);
            transfer.TransferPPtr(curve.script);
        }
    }
    {
        // The binding references are visited under flags 0 instead of the 0x1 used before and
        // after. The braces around each group end its scope, so the flags are popped before the
        // next push.
        MetaFlagScope scope(transfer, 0);
        for (GenericBinding& binding : m_ClipBindingConstant.genericBindings)
            transfer.TransferPPtr(binding.script);
        for (int32_t& reference : m_ClipBindingConstant.pptrCurveMapping)
            transfer.TransferPPtr(reference);
    }
    // This scope has no braces of its own and lasts to the end of the function, so references
    // visited after the events would get the same flags.
    MetaFlagScope scope(transfer, 0x1);
    for (AnimationEvent& event : m_Events)
        transfer.TransferPPtr(event.objectReferenceParameter);
}

void AnimationClip::VirtualRedirectTransfer(TypeTreeTransfer& transfer)
{
    // The root node is opened by hand and must stay open until the whole clip is declared. The
    // name comes first inside it, as in the binary transfers.
    transfer.BeginNode("Base", GetClassName(), this, 0);
    transfer.SetVersion(4);
    NamedObject::Transfer(transfer);
    ClipDescriber describer(transfer);
    DescribeClip(describer, transfer);
    transfer.EndNode();
}
