// Lays the program's tables out in the metadata file format, each table 4-byte aligned after the header.
#include "tools/zentu-gen/MetadataWriter.h"

#include <cstring>
#include <map>
#include <string>

#include "libzentu/vm/MetadataFormat.h"
#include "tools/zentu-gen/Program.h"

namespace zentu::gen
{
namespace
{

using namespace zentu::vm;

class StringHeap
{
public:
    StringHeap()
    {
        m_Bytes.push_back(0);
        m_Index[""] = 0;
    }
    int32_t Add(const std::string& s)
    {
        auto it = m_Index.find(s);
        if (it != m_Index.end())
            return it->second;
        int32_t index = static_cast<int32_t>(m_Bytes.size());
        m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
        m_Bytes.push_back(0);
        m_Index[s] = index;
        return index;
    }
    std::vector<uint8_t> m_Bytes;

private:
    std::map<std::string, int32_t> m_Index;
};

template <typename T>
std::vector<uint8_t> Bytes(const std::vector<T>& records)
{
    std::vector<uint8_t> out(records.size() * sizeof(T));
    if (!records.empty())
        std::memcpy(out.data(), records.data(), out.size());
    return out;
}

} // namespace

std::vector<uint8_t> WriteMetadata(Program& P)
{
    StringHeap strings;
    std::vector<uint8_t> tables[kMetadataTableCount];

    std::vector<ZentuStringLiteral> literals;
    std::vector<uint8_t> literalData;
    for (auto& l : P.literals)
    {
        literals.push_back({static_cast<int32_t>(l.text.size()), static_cast<int32_t>(literalData.size())});
        literalData.insert(literalData.end(), l.text.begin(), l.text.end());
    }
    tables[kTableStringLiterals] = Bytes(literals);
    tables[kTableStringLiteralData] = literalData;

    std::vector<ZentuTypeDefinition> typeDefs;
    for (auto& d : P.typeDefs)
    {
        ZentuTypeDefinition t{};
        t.nameIndex = strings.Add(d.name);
        t.namespaceIndex = strings.Add(d.ns);
        t.customAttributeIndex = d.customAttribute;
        t.byvalTypeIndex = d.byvalType;
        t.byrefTypeIndex = d.byrefType;
        t.declaringTypeIndex = d.declaring >= 0 ? P.typeDefs[d.declaring].byvalType : -1;
        t.parentIndex = d.parentType;
        t.elementTypeIndex = d.elementType;
        t.rgctxStartIndex = d.rgctxCount ? d.rgctxStart : -1;
        t.rgctxCount = d.rgctxCount;
        t.genericContainerIndex = d.genericContainer;
        t.flags = d.attrs;
        t.fieldStart = d.fieldStart;
        t.methodStart = d.methodStart;
        t.eventStart = d.eventStart;
        t.propertyStart = d.propertyStart;
        t.nestedTypesStart = d.nestedStart;
        t.interfacesStart = d.interfaceStart;
        t.vtableStart = d.vtableStart;
        t.interfaceOffsetsStart = d.interfaceOffsetStart;
        t.methodCount = static_cast<uint16_t>(d.methods.size());
        t.propertyCount = static_cast<uint16_t>(d.decl->properties.size());
        t.fieldCount = static_cast<uint16_t>(d.fields.size());
        t.eventCount = static_cast<uint16_t>(d.decl->events.size());
        t.nestedTypeCount = static_cast<uint16_t>(d.nested.size());
        t.vtableCount = static_cast<uint16_t>(d.vtable.size());
        t.interfacesCount = static_cast<uint16_t>(d.interfaces.size());
        t.interfaceOffsetsCount = static_cast<uint16_t>(d.interfaceOffsets.size());
        uint32_t packing = 0;
        for (int p = 1; p <= 8; ++p)
            if (d.decl->packing == (1 << (p - 1)))
                packing = static_cast<uint32_t>(p);
        t.bitfield = d.bits | (packing << kTypeDefPackingShift);
        typeDefs.push_back(t);
    }

    std::vector<ZentuMethodDefinition> methods;
    for (auto& m : P.methods)
    {
        ZentuMethodDefinition r{};
        r.nameIndex = strings.Add(m.name);
        r.declaringType = m.typeDef;
        r.returnType = m.returnType;
        r.parameterStart = m.parameterStart;
        r.customAttributeIndex = m.customAttribute;
        r.genericContainerIndex = m.genericContainer;
        r.methodIndex = m.methodIndex;
        r.invokerIndex = m.invokerIndex;
        r.delegateWrapperIndex = m.delegateWrapper;
        r.rgctxStartIndex = m.rgctxCount ? m.rgctxStart : -1;
        r.rgctxCount = m.rgctxCount;
        r.token = static_cast<int32_t>(0x06000000 + (&m - P.methods.data()) + 1);
        r.flags = m.flags;
        r.iflags = m.iflags;
        r.slot = m.slot;
        r.parameterCount = static_cast<uint16_t>(m.params.size());
        methods.push_back(r);
    }

    std::vector<ZentuParameterDefinition> params;
    for (size_t i = 0; i < P.paramList.size(); ++i)
    {
        const ParamRec& p = *P.paramList[i];
        params.push_back({strings.Add(p.name), static_cast<int32_t>(0x08000000 + i + 1), p.customAttribute, p.typeRec});
    }
    std::vector<ZentuFieldDefinition> fields;
    for (auto& f : P.fields)
        fields.push_back({strings.Add(f.name), f.typeRec, f.customAttribute});
    std::vector<ZentuPropertyDefinition> properties;
    for (auto& p : P.properties)
        properties.push_back({strings.Add(p.name), p.get, p.set, p.attrs, p.customAttribute});
    std::vector<ZentuEventDefinition> events;
    for (auto& e : P.events)
        events.push_back({strings.Add(e.name), e.typeRec, e.add, e.remove, e.raise, e.customAttribute});

    std::vector<uint8_t> defaultData;
    auto defaults = [&](const std::vector<DefaultValueRec>& recs)
    {
        std::vector<ZentuDefaultValue> out;
        for (auto& d : recs)
        {
            int32_t index = -1;
            if (!d.data.empty())
            {
                index = static_cast<int32_t>(defaultData.size());
                defaultData.insert(defaultData.end(), d.data.begin(), d.data.end());
            }
            out.push_back({d.owner, d.typeRec, index});
        }
        return out;
    };
    std::vector<ZentuFieldDefaultValue> fieldDefaults;
    for (const ZentuDefaultValue& d : defaults(P.fieldDefaults))
    {
        const int32_t size = static_cast<int32_t>(P.fieldDefaults[fieldDefaults.size()].data.size());
        fieldDefaults.push_back({d, d.dataIndex == -1 ? 0 : size});
    }
    auto paramDefaults = defaults(P.paramDefaults);

    std::vector<ZentuGenericContainer> containers;
    for (auto& c : P.containers)
        containers.push_back({c.owner, static_cast<int32_t>(c.names.size()), c.isMethod ? 1 : 0, c.paramStart});
    std::vector<ZentuGenericParameter> genericParams;
    for (auto& g : P.genericParams)
        genericParams.push_back({g.container, strings.Add(g.name), g.position, 0});
    std::vector<ZentuInterfaceOffsetPair> interfaceOffsets;
    for (auto& io : P.interfaceOffsetList)
        interfaceOffsets.push_back({io.first, io.second});

    std::vector<ZentuImageDefinition> images;
    std::vector<ZentuAssemblyDefinition> assemblies;
    for (size_t a = 0; a < P.assemblies.size(); ++a)
    {
        const AssemblyDecl& decl = *P.assemblies[a];
        images.push_back({strings.Add(decl.name + ".dll"), static_cast<int32_t>(a), P.assemblyImageTypeStart[a],
                          P.assemblyImageTypeCount[a], 0});
        ZentuAssemblyDefinition r{};
        r.imageIndex = static_cast<int32_t>(a);
        r.customAttributeIndex = 0;
        r.nameIndex = strings.Add(decl.name);
        r.cultureIndex = decl.culture.empty() ? -1 : strings.Add(decl.culture);
        r.major = decl.version[0];
        r.minor = decl.version[1];
        r.build = decl.version[2];
        r.revision = decl.version[3];
        assemblies.push_back(r);
    }

    tables[kTableTypeDefinitions] = Bytes(typeDefs);
    tables[kTableMethods] = Bytes(methods);
    tables[kTableParameters] = Bytes(params);
    tables[kTableFields] = Bytes(fields);
    tables[kTableProperties] = Bytes(properties);
    tables[kTableEvents] = Bytes(events);
    tables[kTableFieldDefaultValues] = Bytes(fieldDefaults);
    tables[kTableParameterDefaultValues] = Bytes(paramDefaults);
    tables[kTableDefaultValueData] = defaultData;
    tables[kTableGenericContainers] = Bytes(containers);
    tables[kTableGenericParameters] = Bytes(genericParams);
    tables[kTableNestedTypes] = Bytes(P.nestedTypes);
    tables[kTableInterfaces] = Bytes(P.interfaceList);
    tables[kTableVTableMethods] = Bytes(P.vtableTokens);
    tables[kTableInterfaceOffsets] = Bytes(interfaceOffsets);
    std::vector<ZentuRgctxDefinition> rgctxEntries;
    for (auto& e : P.rgctxEntries)
        rgctxEntries.push_back({e.kind, e.index});
    tables[kTableGenericContextEntries] = Bytes(rgctxEntries);
    tables[kTableImages] = Bytes(images);
    tables[kTableAssemblies] = Bytes(assemblies);
    tables[kTableStrings] = strings.m_Bytes;

    std::vector<uint8_t> file(kMetadataHeaderSize, 0);
    auto put32 = [&](uint32_t at, uint32_t value) { std::memcpy(file.data() + at, &value, 4); };
    put32(kMetadataBuildHashLowWord, static_cast<uint32_t>(P.buildHash));
    put32(kMetadataBuildHashHighWord, static_cast<uint32_t>(P.buildHash >> 32));
    for (int t = 0; t < kMetadataTableCount; ++t)
    {
        while (file.size() % 4)
            file.push_back(0);
        const MetadataTableInfo& info = kMetadataTables[t];
        put32(info.offsetWord, static_cast<uint32_t>(file.size()));
        uint32_t size = static_cast<uint32_t>(tables[t].size());
        put32(info.sizeWord, info.sizeIsCount ? size / info.recordSize : size);
        file.insert(file.end(), tables[t].begin(), tables[t].end());
    }
    return file;
}

} // namespace zentu::gen
