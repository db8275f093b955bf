// Checks of the metadata file. The file's producer is trusted to be this project's generator, but the
// file on disk is not: a stale or damaged file gets a clear message, never an out-of-bounds read.
//
// Rules kept (on purpose beyond the format, which has no checks): the file is checked whole when mapped, using the
// size words the format leaves unread; a table size that is not a whole number of records counts the whole records
// only; an index generated code or the runtime passes outside its table stops the process with the table's name
// (`ZentuMetadataIndexFault`) instead of reading past it.
#include "libzentu/vm/MetadataFile.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Platform/NumberText/NumberText.h"
#include "libzentu/utils/BoundedReader.h"
#include "libzentu/vm/Registration.h"
#include "libzentu/vm/ZentuType.h"

namespace zentu::vm
{
namespace
{

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    CLocaleVsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A header word; Open has checked that the whole header lies inside the file.
uint32_t ReadWord(const uint8_t* base, size_t size, uint32_t at)
{
    utils::BoundedReader reader(base, size);
    return reader.ReadAt<uint32_t>(at);
}

} // namespace

uint64_t MetadataFile::BuildHash() const
{
    return ReadWord(m_Base, m_Size, kMetadataBuildHashLowWord) |
           static_cast<uint64_t>(ReadWord(m_Base, m_Size, kMetadataBuildHashHighWord)) << 32;
}

const void* MetadataFile::Record(MetadataTable table, int32_t index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_Count[table])
        return nullptr;
    return m_Base + m_Offset[table] + static_cast<size_t>(index) * kMetadataTables[table].recordSize;
}

const char* MetadataFile::String(int32_t index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_Count[kTableStrings])
        return nullptr;
    return reinterpret_cast<const char*>(m_Base + m_Offset[kTableStrings] + index);
}

const uint8_t* MetadataFile::Bytes(MetadataTable heap, int32_t index, int32_t length) const
{
    if (index < 0 || length < 0 || static_cast<uint64_t>(index) + static_cast<uint64_t>(length) > m_Count[heap])
        return nullptr;
    return m_Base + m_Offset[heap] + index;
}

int32_t MetadataFile::IndexOf(MetadataTable table, const void* record) const
{
    const uint8_t* p = static_cast<const uint8_t*>(record);
    const uint8_t* start = m_Base + m_Offset[table];
    uint32_t size = kMetadataTables[table].recordSize;
    if (p < start || p >= start + static_cast<size_t>(m_Count[table]) * size || (p - start) % size)
        return -1;
    return static_cast<int32_t>((p - start) / size);
}

bool MetadataFile::Open(const void* base, size_t size, const CodeRegistration* code,
                        const MetadataRegistration* metadata, std::string* error)
{
    m_Base = static_cast<const uint8_t*>(base);
    m_Size = size;
    if (!base || size < kMetadataHeaderSize)
    {
        *error = Format("the file is %zu bytes, shorter than its %u-byte header", size, kMetadataHeaderSize);
        return false;
    }
    if (!code || !metadata)
    {
        *error = "no code and metadata registration was handed to the runtime before start-up";
        return false;
    }
    if (BuildHash() != metadata->buildHash)
    {
        *error = Format("the file's build hash 0x%016" PRIx64 " does not match the compiled code's 0x%016" PRIx64
                        ": the file is stale; rebuild it together with the code",
                        BuildHash(), metadata->buildHash);
        return false;
    }
    return CheckTables(error) && CheckRecords(code, metadata, error);
}

bool MetadataFile::CheckTables(std::string* error)
{
    for (int t = 0; t < kMetadataTableCount; ++t)
    {
        const MetadataTableInfo& info = kMetadataTables[t];
        uint32_t offset = ReadWord(m_Base, m_Size, info.offsetWord);
        uint32_t word = ReadWord(m_Base, m_Size, info.sizeWord);
        uint64_t bytes = info.sizeIsCount ? static_cast<uint64_t>(word) * info.recordSize : word;
        if (offset % 4)
        {
            *error = Format("table '%s' starts at 0x%x, which is not 4-byte aligned", info.name, offset);
            return false;
        }
        if (offset < kMetadataHeaderSize && bytes != 0)
        {
            *error = Format("table '%s' at 0x%x overlaps the header", info.name, offset);
            return false;
        }
        if (static_cast<uint64_t>(offset) + bytes > m_Size)
        {
            *error = Format("table '%s' (offset 0x%x, %" PRIu64 " bytes) lies outside the file of %zu bytes", info.name,
                            offset, bytes, m_Size);
            return false;
        }
        m_Offset[t] = offset;
        // A size that is not a whole number of records counts the whole records only.
        m_Count[t] = static_cast<uint32_t>(bytes / info.recordSize);
    }
    if (m_Count[kTableStrings] == 0 || m_Base[m_Offset[kTableStrings] + m_Count[kTableStrings] - 1] != 0)
    {
        *error = "the string heap does not end with a NUL";
        return false;
    }
    return true;
}

bool MetadataFile::CheckRecords(const CodeRegistration* code, const MetadataRegistration* metadata, std::string* error)
{
    const uint32_t types = metadata->typesCount;
    bool ok = true;
    auto fail = [&](std::string message)
    {
        if (ok)
            *error = std::move(message);
        ok = false;
        return false;
    };
    // value in [-1, count) when none is allowed, else [0, count).
    auto index = [&](const char* what, int32_t i, int32_t value, uint64_t count, bool noneAllowed)
    {
        if ((noneAllowed && value == -1) || (value >= 0 && static_cast<uint64_t>(value) < count))
            return true;
        return fail(Format("%s %d: index %d is outside its table of %" PRIu64, what, i, value, count));
    };
    auto range = [&](const char* what, int32_t i, int32_t start, uint32_t n, uint32_t count)
    {
        if (n == 0 || (start >= 0 && static_cast<uint64_t>(start) + n <= count))
            return true;
        return fail(Format("%s %d: range %d+%u is outside its table of %u", what, i, start, n, count));
    };
    auto string = [&](const char* what, int32_t i, int32_t value)
    {
        if (value >= 0 && static_cast<uint32_t>(value) < m_Count[kTableStrings])
            return true;
        return fail(
            Format("%s %d: name %d is outside the string heap of %u bytes", what, i, value, m_Count[kTableStrings]));
    };

    const uint32_t typeDefs = m_Count[kTableTypeDefinitions];
    const uint32_t methods = m_Count[kTableMethods];
    if (metadata->fieldOffsetsCount < m_Count[kTableFields])
        return fail(Format("the file has %u fields but the compiled code has offsets for %u", m_Count[kTableFields],
                           metadata->fieldOffsetsCount));
    if (metadata->typeDefinitionsSizesCount < typeDefs)
        return fail(Format("the file has %u type definitions but the compiled code has sizes for %u", typeDefs,
                           metadata->typeDefinitionsSizesCount));

    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableStringLiterals]); ++i)
    {
        const auto* l = Get<ZentuStringLiteral>(kTableStringLiterals, i);
        if (!Bytes(kTableStringLiteralData, l->dataIndex, l->length))
            fail(Format("string literal %d: %d bytes at %d lie outside the literal data of %u bytes", i, l->length,
                        l->dataIndex, m_Count[kTableStringLiteralData]));
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(typeDefs); ++i)
    {
        const auto* t = Get<ZentuTypeDefinition>(kTableTypeDefinitions, i);
        string("type definition", i, t->nameIndex) && string("type definition", i, t->namespaceIndex) &&
            index("type definition", i, t->customAttributeIndex, code->customAttributeCount, false) &&
            index("type definition", i, t->byvalTypeIndex, types, true) &&
            index("type definition", i, t->byrefTypeIndex, types, true) &&
            index("type definition", i, t->declaringTypeIndex, types, true) &&
            index("type definition", i, t->parentIndex, types, true) &&
            index("type definition", i, t->elementTypeIndex, types, true) &&
            index("type definition", i, t->genericContainerIndex, m_Count[kTableGenericContainers], true) &&
            range("type definition", i, t->rgctxStartIndex,
                  static_cast<uint32_t>(t->rgctxCount < 0 ? 1 : t->rgctxCount),
                  t->rgctxCount < 0 ? 0 : m_Count[kTableGenericContextEntries]) &&
            range("type definition", i, t->fieldStart, t->fieldCount, m_Count[kTableFields]) &&
            range("type definition", i, t->methodStart, t->methodCount, methods) &&
            range("type definition", i, t->eventStart, t->eventCount, m_Count[kTableEvents]) &&
            range("type definition", i, t->propertyStart, t->propertyCount, m_Count[kTableProperties]) &&
            range("type definition", i, t->nestedTypesStart, t->nestedTypeCount, m_Count[kTableNestedTypes]) &&
            range("type definition", i, t->interfacesStart, t->interfacesCount, m_Count[kTableInterfaces]) &&
            range("type definition", i, t->vtableStart, t->vtableCount, m_Count[kTableVTableMethods]) &&
            range("type definition", i, t->interfaceOffsetsStart, t->interfaceOffsetsCount,
                  m_Count[kTableInterfaceOffsets]);
        for (uint32_t k = 0; ok && k < t->propertyCount; ++k)
        {
            const auto* p = Get<ZentuPropertyDefinition>(kTableProperties, t->propertyStart + static_cast<int32_t>(k));
            index("property", t->propertyStart + static_cast<int32_t>(k), p->get, t->methodCount, true) &&
                index("property", t->propertyStart + static_cast<int32_t>(k), p->set, t->methodCount, true);
        }
        for (uint32_t k = 0; ok && k < t->eventCount; ++k)
        {
            const auto* e = Get<ZentuEventDefinition>(kTableEvents, t->eventStart + static_cast<int32_t>(k));
            int32_t at = t->eventStart + static_cast<int32_t>(k);
            index("event", at, e->add, t->methodCount, true) && index("event", at, e->remove, t->methodCount, true) &&
                index("event", at, e->raise, t->methodCount, true);
        }
        for (uint32_t k = 0; ok && k < t->methodCount; ++k)
        {
            const auto* m = Get<ZentuMethodDefinition>(kTableMethods, t->methodStart + static_cast<int32_t>(k));
            if (m->declaringType != i)
                fail(Format("method %d: declared by type definition %d, but listed by %d",
                            t->methodStart + static_cast<int32_t>(k), m->declaringType, i));
        }
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(methods); ++i)
    {
        const auto* m = Get<ZentuMethodDefinition>(kTableMethods, i);
        string("method", i, m->nameIndex) && index("method", i, m->declaringType, typeDefs, false) &&
            index("method", i, m->returnType, types, false) &&
            range("method", i, m->parameterStart, m->parameterCount, m_Count[kTableParameters]) &&
            index("method", i, m->customAttributeIndex, code->customAttributeCount, false) &&
            index("method", i, m->genericContainerIndex, m_Count[kTableGenericContainers], true) &&
            index("method", i, m->methodIndex, code->methodPointersCount, true) &&
            index("method", i, m->invokerIndex, code->invokerPointersCount, true) &&
            range("method", i, m->rgctxStartIndex, static_cast<uint32_t>(m->rgctxCount < 0 ? 1 : m->rgctxCount),
                  m->rgctxCount < 0 ? 0 : m_Count[kTableGenericContextEntries]);
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableParameters]); ++i)
    {
        const auto* p = Get<ZentuParameterDefinition>(kTableParameters, i);
        string("parameter", i, p->nameIndex) && index("parameter", i, p->typeIndex, types, false) &&
            index("parameter", i, p->customAttributeIndex, code->customAttributeCount, false);
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableFields]); ++i)
    {
        const auto* f = Get<ZentuFieldDefinition>(kTableFields, i);
        string("field", i, f->nameIndex) && index("field", i, f->typeIndex, types, false) &&
            index("field", i, f->customAttributeIndex, code->customAttributeCount, false);
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableProperties]); ++i)
    {
        const auto* p = Get<ZentuPropertyDefinition>(kTableProperties, i);
        string("property", i, p->nameIndex) &&
            index("property", i, p->customAttributeIndex, code->customAttributeCount, false);
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableEvents]); ++i)
    {
        const auto* e = Get<ZentuEventDefinition>(kTableEvents, i);
        string("event", i, e->nameIndex) && index("event", i, e->typeIndex, types, false) &&
            index("event", i, e->customAttributeIndex, code->customAttributeCount, false);
    }
    for (MetadataTable table : {kTableFieldDefaultValues, kTableParameterDefaultValues})
    {
        bool field = table == kTableFieldDefaultValues;
        const char* what = field ? "field default value" : "parameter default value";
        for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[table]); ++i)
        {
            const auto* d = field ? Get<ZentuFieldDefaultValue>(table, i) : Get<ZentuDefaultValue>(table, i);
            index(what, i, d->ownerIndex, m_Count[field ? kTableFields : kTableParameters], false) &&
                index(what, i, d->typeIndex, types, false) &&
                index(what, i, d->dataIndex, m_Count[kTableDefaultValueData], true);
            if (!ok || !field)
                continue;
            // A field's data lies within the data table; a field without data has size 0.
            const int32_t size = static_cast<const ZentuFieldDefaultValue*>(d)->dataSize;
            if (d->dataIndex == -1 ? size != 0 : (size < 0 || !Bytes(kTableDefaultValueData, d->dataIndex, size)))
                fail(Format("%s %d: %d bytes at %d lie outside the default value data of %u bytes", what, i, size,
                            d->dataIndex, m_Count[kTableDefaultValueData]));
        }
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableGenericContainers]); ++i)
    {
        const auto* c = Get<ZentuGenericContainer>(kTableGenericContainers, i);
        index("generic container", i, c->ownerIndex, c->isMethod ? methods : typeDefs, false) &&
            range("generic container", i, c->genericParameterStart,
                  static_cast<uint32_t>(c->typeArgc < 0 ? 1 : c->typeArgc),
                  c->typeArgc < 0 ? 0 : m_Count[kTableGenericParameters]);
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableGenericParameters]); ++i)
    {
        const auto* g = Get<ZentuGenericParameter>(kTableGenericParameters, i);
        index("generic parameter", i, g->ownerIndex, m_Count[kTableGenericContainers], false) &&
            string("generic parameter", i, g->nameIndex);
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableNestedTypes]); ++i)
        index("nested type", i, *Get<int32_t>(kTableNestedTypes, i), typeDefs, false);
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableInterfaces]); ++i)
        index("interface", i, *Get<int32_t>(kTableInterfaces, i), types, false);
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableVTableMethods]); ++i)
    {
        uint32_t token = *Get<uint32_t>(kTableVTableMethods, i);
        index("vtable method", i, static_cast<int32_t>(token & 0x7fffffffu), metadata->methodReferencesCount, false);
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableInterfaceOffsets]); ++i)
        index("interface offset", i, Get<ZentuInterfaceOffsetPair>(kTableInterfaceOffsets, i)->interfaceTypeIndex,
              types, false);
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableGenericContextEntries]); ++i)
    {
        const auto* r = Get<ZentuRgctxDefinition>(kTableGenericContextEntries, i);
        if (r->kind == kRgctxType || r->kind == kRgctxClass)
            index("generic context entry", i, r->index, types, false);
        else if (r->kind == kRgctxMethod)
            index("generic context entry", i, r->index, metadata->methodSpecsCount, false);
        else
            fail(Format("generic context entry %d: unknown kind %d", i, r->kind));
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableImages]); ++i)
    {
        const auto* im = Get<ZentuImageDefinition>(kTableImages, i);
        string("image", i, im->nameIndex) && index("image", i, im->assemblyIndex, m_Count[kTableAssemblies], false) &&
            range("image", i, im->typeStart, static_cast<uint32_t>(im->typeCount < 0 ? 1 : im->typeCount),
                  im->typeCount < 0 ? 0 : typeDefs);
    }
    for (int32_t i = 0; ok && i < static_cast<int32_t>(m_Count[kTableAssemblies]); ++i)
    {
        const auto* a = Get<ZentuAssemblyDefinition>(kTableAssemblies, i);
        index("assembly", i, a->imageIndex, m_Count[kTableImages], false) && string("assembly", i, a->nameIndex) &&
            (a->cultureIndex == -1 || string("assembly", i, a->cultureIndex)) &&
            index("assembly", i, a->customAttributeIndex, code->customAttributeCount, false);
    }
    // The registration's own tables point back into the file.
    for (uint32_t i = 0; ok && i < types; ++i)
    {
        const ZentuType* t = metadata->types[i];
        uint8_t kind = static_cast<uint8_t>(t->attrs >> 16);
        if (kind == 0x11 || kind == 0x12)
            index("type", static_cast<int32_t>(i), t->data.typeDefinitionIndex, typeDefs, false);
        else if (kind == 0x13 || kind == 0x1e)
            index("type", static_cast<int32_t>(i), t->data.genericParameterIndex, m_Count[kTableGenericParameters],
                  false);
    }
    for (uint32_t i = 0; ok && i < metadata->methodSpecsCount; ++i)
    {
        const ZentuMethodSpec& s = metadata->methodSpecs[i];
        index("generic method record", static_cast<int32_t>(i), s.methodDefinitionIndex, methods, false) &&
            index("generic method record", static_cast<int32_t>(i), s.classInstIndex, metadata->genericInstsCount,
                  true) &&
            index("generic method record", static_cast<int32_t>(i), s.methodInstIndex, metadata->genericInstsCount,
                  true);
    }
    for (uint32_t i = 0; ok && i < metadata->genericClassesCount; ++i)
        index("generic class", static_cast<int32_t>(i), metadata->genericClasses[i]->typeDefinitionIndex, typeDefs,
              true);
    for (uint32_t i = 0; ok && i < metadata->genericMethodTableCount; ++i)
        index("generic method table entry", static_cast<int32_t>(i), metadata->genericMethodTable[i].methodSpecIndex,
              metadata->methodSpecsCount, false);
    return ok;
}

} // namespace zentu::vm
