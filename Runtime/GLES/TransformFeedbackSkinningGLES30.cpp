// Transform-feedback skinning on OpenGL ES 3.0: source records, bone upload methods, the generated
// programs and their cache, and the passes run together at the frame's last skinning call.
//
// Rules kept: a skinning info deleted while its pass is queued leaves the queue; a pass whose destination is not a
// 3.0 vertex buffer with room for every fed-back vertex is skipped; source records take the influences after the
// vertex's whole 4-byte units. Programs are process-wide until the device is destroyed; a reload (context loss)
// forgets them and every record's GL objects without GL deletes, and each record's CPU copy is uploaded again at its
// next pass.
#include "Runtime/GLES/TransformFeedbackSkinningGLES30.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <memory>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Log/Log.h"

namespace
{
// A scratch array shared by the uniform-buffer (unmapped) and texture methods.
std::vector<float>& ScratchBones()
{
    // Nothing is kept here between updates. UpdateBonePoses calls BeginBoneUpdate, fills the array
    // and calls EndBoneUpdate with no other update in between, and the sharing depends on that.
    static std::vector<float> scratch;
    return scratch;
}

// Grows the array but does not shrink it, so it may be longer than floatCount and still hold
// another info's bones. The pointer is good until the next call that grows it.
float* GrowScratch(int32_t floatCount)
{
    std::vector<float>& scratch = ScratchBones();
    if (scratch.size() < size_t(floatCount))
        scratch.resize(size_t(floatCount));
    return scratch.data();
}

// Number of bones, at three vec4 each, that fit the vertex uniforms once ten vec4 are set aside.
// With 1024 components: 1024 / 4 = 256 vectors, less 10 is 246, divided by 3 is 82. Callers
// compare with "less than", so the largest count in steps of eight is 80.
int32_t UniformBoneLimit() { return (gGraphicsCaps.maxVertexUniformComponents / 4 - 10) / 3; }

struct SkinningPrograms
{
    // Infos keep raw pointers to these entries. The unique_ptr keeps each entry at one address
    // while the map grows, but clearing the map ends them all.
    std::map<uint64_t, std::unique_ptr<TFProgramGLES30>> programs;
    uint32_t fragmentShader = 0;
    // Every live info, for the walk after a context loss.
    std::set<TransformFeedbackSkinningInfo*> infos;
    // (program << 32 | transform feedback object) -> the info, run in key order.
    std::map<uint64_t, TransformFeedbackSkinningInfo*> pending;
};

SkinningPrograms& Programs()
{
    static SkinningPrograms programs;
    return programs;
}

// Packs the four values into separate bit ranges: mask in bits 0 to 15, bones per vertex in 16 to
// 18, kind in 19 to 24, bone count from 25 up. Mask 3, 4 bones, kind 1 and 64 bones give 0x3 +
// 0x40000 + 0x80000 + 0x80000000 = 0x800C0003. A value that outgrows its range would run into the
// next one and could match another program's key.
uint64_t ProgramKey(uint32_t channelMask, int32_t bonesPerVertex, int32_t kind, int32_t boneCount)
{
    return uint64_t(channelMask) + uint64_t(bonesPerVertex) * 0x10000u + uint64_t(kind) * 0x80000u +
           uint64_t(boneCount) * 0x2000000u;
}

// Logs `heading` followed by the object's info log.
void PrintLog(const char* heading, GLuint object, bool program)
{
    // One byte more than the 512 passed to GL, and zeroed, so the text is terminated even when the
    // driver writes nothing.
    char log[513] = {};
    if (program)
        glGetProgramInfoLog(object, 512, nullptr, log);
    else
        glGetShaderInfoLog(object, 512, nullptr, log);
    // The driver's text is data, never a format.
    LogToConsole("%s%s", heading, log);
}

// Returns 0 after logging when compilation fails, with the shader object already deleted.
// Otherwise the caller owns the shader.
GLuint CompileShader(GLenum type, const std::string& text, const char* failure)
{
    const GLuint shader = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        PrintLog(failure, shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool HasNormals(uint32_t mask) { return (mask & kVertexChannelMaskNormal) != 0; }
bool HasTangents(uint32_t mask) { return (mask & kVertexChannelMaskTangent) != 0; }

// 4-byte units of influence data per vertex: one bone is a lone index, two bones are 2 weights and
// 2 indices, four bones are 4 weights and 4 indices. The copy in UpdateSourceData and the
// attribute offsets both rest on this size.
int32_t InfluenceUnits(int32_t bonesPerVertex) { return bonesPerVertex == 1 ? 1 : (bonesPerVertex == 2 ? 4 : 8); }

// Compiles, links and caches one program. A failure returns null and leaves no cache entry, so the
// next bone update of an info without a vertex array tries the build again.
const TFProgramGLES30* MakeProgram(uint32_t channelMask, int32_t bonesPerVertex, int32_t kind, int32_t boneCount)
{
    SkinningPrograms& cache = Programs();
    // One trivial fragment shader serves all the programs, because an ES program does not link
    // without one. It is compiled at first use, and again after a shutdown has set it to 0.
    if (cache.fragmentShader == 0)
        cache.fragmentShader =
            CompileShader(GL_FRAGMENT_SHADER,
                          "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = "
                          "vec4(1.0, 1.0, 1.0, 1.0); }\n",
                          "ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n");
    if (cache.fragmentShader == 0)
        return nullptr;
    const GLuint vertex = CompileShader(
        GL_VERTEX_SHADER, GenerateSkinningVertexShaderGLES30(channelMask, bonesPerVertex, kind, boneCount),
        "ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n");
    if (vertex == 0)
        return nullptr;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, cache.fragmentShader);
    // This order is the memory layout of the output vertex: position at 0, then the normal, then
    // the tangent, without gaps. RunPass adds up the same sizes when it checks the destination.
    const char* varyings[3];
    GLsizei count = 0;
    if (channelMask & kVertexChannelMaskVertex)
        varyings[count++] = "out_pos";
    if (HasNormals(channelMask))
        varyings[count++] = "out_normal";
    if (HasTangents(channelMask))
        varyings[count++] = "out_tangent";
    // The captured outputs take effect only at link time, so this has to come before
    // glLinkProgram.
    glTransformFeedbackVaryings(program, count, varyings, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        PrintLog("ERROR: Unable to link Transform Feedback shader! Error: \n", program, true);
        glDeleteProgram(program);
        glDeleteShader(vertex);
        return nullptr;
    }
    auto entry = std::make_unique<TFProgramGLES30>();
    entry->program = program;
    entry->vertexShader = vertex;
    if (kind == kTFMethodUniformBuffer)
    {
        // The block is tied to binding point 0, the point at which
        // UniformBufferTFMethod::BindBones attaches its buffer. The location is not needed after
        // that.
        entry->bonesLocation = GLint(glGetUniformBlockIndex(program, "MtxBlock"));
        if (entry->bonesLocation != GLint(GL_INVALID_INDEX))
            glUniformBlockBinding(program, GLuint(entry->bonesLocation), 0);
    }
    else
    {
        entry->bonesLocation = glGetUniformLocation(program, "bones");
        if (kind == kTFMethodTexture)
        {
            // glUniform1i writes to the program in use, so the program is made current first.
            // Sampler unit 0 matches the GL_TEXTURE0 used by TextureTFMethod, and the value stays
            // with the program, so once is enough.
            UseProgramCachedGLES(program);
            glUniform1i(entry->bonesLocation, 0);
        }
    }
    // An input the program lacks, such as the normal without its channel or the weights with one
    // bone, gives -1. EnsureProgramAndVertexArray skips those.
    entry->attribVertex = glGetAttribLocation(program, "in_vertex");
    entry->attribNormal = glGetAttribLocation(program, "in_normal");
    entry->attribTangent = glGetAttribLocation(program, "in_tangent");
    entry->attribBoneIndices = glGetAttribLocation(program, "in_boneIndices");
    entry->attribBoneWeights = glGetAttribLocation(program, "in_boneWeights");
    glGetError();
    // Taken before the move, which leaves `entry` empty.
    const TFProgramGLES30* result = entry.get();
    cache.programs[ProgramKey(channelMask, bonesPerVertex, kind, boneCount)] = std::move(entry);
    return result;
}
} // namespace

// ---- Bone upload methods ----

float* UniformTFMethod::BeginBoneUpdate(int32_t floatCount)
{
    // Sized exactly, not just grown, because BindBones derives the number of vectors from the
    // array's size: 16 bones are 192 floats, uploaded as 48 vec4.
    if (m_Bones.size() != size_t(floatCount))
        m_Bones.resize(size_t(floatCount));
    return m_Bones.data();
}

void UniformTFMethod::BindBones(int32_t location)
{
    // Writes to the current program, so RunPass selects the program before it calls this.
    glUniform4fv(location, GLsizei(m_Bones.size() / 4), m_Bones.data());
}

bool UniformTFMethod::SupportsBoneCount(int32_t count) const { return count < UniformBoneLimit(); }

UniformBufferTFMethod::~UniformBufferTFMethod() { GetBufferManagerGLES30().ReleaseDataBuffer(m_Buffer); }

// The pooled buffer goes back to the pool, whose free buffers the device drops after a context loss.
void UniformBufferTFMethod::ForgetGLObjects()
{
    GetBufferManagerGLES30().ReleaseDataBuffer(m_Buffer);
    // The info deletes the method right after this call. With the pointer cleared, the destructor
    // does not hand the same buffer to the pool a second time.
    m_Buffer = nullptr;
    m_Mapped = false;
}

float* UniformBufferTFMethod::BeginBoneUpdate(int32_t floatCount)
{
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    // A buffer still held here belongs to an update that no pass has used up. It goes back to the
    // pool before another is taken.
    pool.ReleaseDataBuffer(m_Buffer);
    m_Buffer = pool.AcquireDataBuffer(floatCount * 4, kDataBufferDynamicUniform);
    m_FloatCount = floatCount;
    m_Mapped = false;
    if (gGraphicsCaps.useMappedTransformFeedbackBuffers)
    {
        // Invalidating the buffer leaves its old contents undefined, so the caller has to write
        // every float. UpdateBonePoses does so by zero-filling first.
        void* mapping = m_Buffer->Map(0, floatCount * 4, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT);
        if (mapping != nullptr)
        {
            m_Mapped = true;
            return static_cast<float*>(mapping);
        }
    }
    // Reached when mapping is switched off or has failed. m_Mapped is false then, which tells
    // EndBoneUpdate to upload from the scratch array.
    return GrowScratch(floatCount);
}

void UniformBufferTFMethod::EndBoneUpdate()
{
    if (m_Buffer == nullptr)
        return;
    // A buffer must be unmapped before the draw reads it; in the other case the scratch array
    // still holds what the caller has just written.
    if (m_Mapped)
        m_Buffer->Unmap();
    else
        m_Buffer->Upload(0, m_FloatCount * 4, ScratchBones().data());
    m_Mapped = false;
    m_Buffer->MarkUpdated();
}

void UniformBufferTFMethod::BindBones(int32_t)
{
    if (m_Buffer != nullptr)
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetBuffer());
}

// Called once the draw has been issued: the use is recorded first, then the buffer is given back.
// The next BeginBoneUpdate acquires one again.
void UniformBufferTFMethod::AfterSkinningPass()
{
    if (m_Buffer == nullptr)
        return;
    m_Buffer->RecordUse();
    GetBufferManagerGLES30().ReleaseDataBuffer(m_Buffer);
    m_Buffer = nullptr;
}

bool UniformBufferTFMethod::SupportsBoneCount(int32_t count) const
{
    // A bone takes three vec4 of 16 bytes, 48 in all. A block limit of 16384 bytes holds 341
    // bones, so counts in steps of eight reach 336.
    return gGraphicsCaps.allowUniformBufferSkinning && gGraphicsCaps.maxUniformBlockSize / 48 >= count;
}

TextureTFMethod::TextureTFMethod() : TFMethod(kTFMethodTexture) { glGenTextures(3, m_Textures); }

TextureTFMethod::~TextureTFMethod() { glDeleteTextures(3, m_Textures); }

void TextureTFMethod::ForgetGLObjects()
{
    // glDeleteTextures ignores name 0, so the destructor that follows cannot delete textures of
    // the new context that happen to have the same names.
    for (uint32_t& texture : m_Textures)
        texture = 0;
}

float* TextureTFMethod::BeginBoneUpdate(int32_t floatCount)
{
    // Each bone is one texture row of three RGBA texels, which makes 12 floats.
    m_BoneCount = floatCount / 12;
    return GrowScratch(floatCount);
}

void TextureTFMethod::EndBoneUpdate()
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    if (m_Heights[m_Current] < m_BoneCount)
    {
        // 32-bit float textures are not filterable in ES 3.0 itself, and blending neighbouring
        // rows would mix bones, so sampling is nearest. Limiting the levels to 0 makes the texture
        // complete without mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_BoneCount, 0, GL_RGBA, GL_FLOAT, ScratchBones().data());
        m_Heights[m_Current] = m_BoneCount;
    }
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_BoneCount, GL_RGBA, GL_FLOAT, ScratchBones().data());
}

void TextureTFMethod::BindBones(int32_t)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
}

// Unbinds from unit 0, which BindBones left active, then moves to the next texture. A texture is
// written again only after the other two have had their turn, so an update does not touch the one
// the latest pass read.
void TextureTFMethod::AfterSkinningPass()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    m_Current = (m_Current + 1) % 3;
}

// Bones are rows, so the texture height limit is the bone limit.
bool TextureTFMethod::SupportsBoneCount(int32_t count) const { return count <= gGraphicsCaps.maxTextureSize; }

// ---- The shader text ----

std::string GenerateSkinningVertexShaderGLES30(uint32_t channelMask, int32_t bonesPerVertex, int32_t kind,
                                               int32_t boneCount)
{
    const bool normals = HasNormals(channelMask), tangents = HasTangents(channelMask);
    // The bone count is compiled in as a constant. This is why it is part of the program key, and
    // why a changed count needs another program.
    std::string s = "#version 300 es\n\nconst int max_bone_count = " + std::to_string(boneCount) +
                    ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float "
                    "half_texel = 0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normals)
        s += "in vec3 in_normal;\n";
    if (tangents)
        s += "in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        s += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        s += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        s += "in int in_boneIndices;\n";
    s += "out vec3 out_pos;\n";
    if (normals)
        s += "out vec3 out_normal;\n";
    if (tangents)
        s += "out vec4 out_tangent;\n";
    s += "\n";
    if (kind == kTFMethodUniformBuffer)
        s += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (kind == kTFMethodTexture)
        s += "uniform sampler2D bones;\n";
    else
        s += "uniform vec4 bones[max_bone_count*3];\n";
    // GET_MATRIX puts the bone's three stored rows into the columns of a mat4 and adds (0, 0, 0,
    // 1). The text below therefore multiplies with the vector on the left, which takes the dot
    // product with each stored row. In the texture form, 0.166, 0.5 and 0.833 are the centres of
    // three texels, and bone 2 of 8 samples at 2 / 8 + 0.0625 = 0.3125, the centre of the third of
    // eight rows.
    s += "#define GET_MATRIX(idx) ";
    if (kind == kTFMethodUniformBuffer)
        s += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (kind == kTFMethodTexture)
        s += "mat4("
             "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    else
        s += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    s += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        // The first influence is applied without a test; the others are added only when their
        // weight is above zero, which saves fetching their matrices. Nothing normalizes the
        // weights here, so they should already add up to one.
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        s += "\tif(in_boneWeights[1] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * "
             "in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
        {
            s += "\tif(in_boneWeights[2] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * "
                 "in_boneWeights[2] ;\n ";
            s += "\tif(in_boneWeights[3] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * "
                 "in_boneWeights[3] ;\n ";
        }
    }
    else
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    s += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // With w = 0 the translation held in the fourth element of each row drops out. The tangent is
    // treated likewise, and its own w passes through unchanged.
    if (normals)
        s += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangents)
        s += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
             "in_tangent.w);\n";
    s += "}\n";
    return s;
}

// ---- The info ----

TransformFeedbackSkinningInfo::TransformFeedbackSkinningInfo() { Programs().infos.insert(this); }

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    Programs().infos.erase(this);
    // A deleted info leaves no queued pass behind.
    std::map<uint64_t, TransformFeedbackSkinningInfo*>& pending = Programs().pending;
    // Searches by value because the key holds the program name of the time of queueing, and
    // m_Program may have changed since.
    for (auto it = pending.begin(); it != pending.end();)
        it = it->second == this ? pending.erase(it) : std::next(it);
    if (m_SourceBuffer != 0)
        glDeleteBuffers(1, &m_SourceBuffer);
    if (m_VertexArray != 0)
        glDeleteVertexArrays(1, &m_VertexArray);
    if (m_TransformFeedback != 0)
        glDeleteTransformFeedbacks(1, &m_TransformFeedback);
    delete m_Method;
}

// Size of one source record in 4-byte units. A stride of 24 with four bones gives 6 + 8 = 14
// units, or 56 bytes; a stride of 26 also gives 6 vertex units, and the last two bytes are not
// copied.
int32_t TransformFeedbackSkinningInfo::RecordUnits() const
{
    return m_Stride / 4 + InfluenceUnits(m_BonesPerVertex);
}

// Interleaves the vertices with their influences into one static buffer. The records are rebuilt
// only when the caller reports a change, or when the buffer is new or had to grow and so has no
// contents yet.
void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* boneInfluences, bool dirty)
{
    if (m_VertexCount <= 0 || vertices == nullptr || boneInfluences == nullptr)
        return;
    const int32_t units = RecordUnits();
    const int32_t size = units * 4 * m_VertexCount;
    bool fresh = false;
    if (m_SourceBuffer == 0)
    {
        glGenBuffers(1, &m_SourceBuffer);
        fresh = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    if (m_SourceCapacity < size)
    {
        glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_STATIC_DRAW);
        m_SourceCapacity = size;
        fresh = true;
    }
    if (fresh || dirty)
    {
        const int32_t vertexUnits = m_Stride / 4;
        const int32_t influenceUnits = InfluenceUnits(m_BonesPerVertex);
        std::vector<uint32_t> records(size_t(units) * size_t(m_VertexCount));
        const auto* source = static_cast<const uint8_t*>(vertices);
        const auto* influences = static_cast<const uint8_t*>(boneInfluences);
        for (int32_t v = 0; v < m_VertexCount; ++v)
        {
            uint32_t* record = &records[size_t(v) * size_t(units)];
            std::memcpy(record, source + size_t(v) * size_t(m_Stride), size_t(vertexUnits) * 4);
            std::memcpy(record + vertexUnits, influences + size_t(v) * size_t(influenceUnits) * 4,
                        size_t(influenceUnits) * 4);
        }
        if (gGraphicsCaps.preferMappedBufferUpdates)
            glBufferData(GL_ARRAY_BUFFER, size, records.data(), GL_STATIC_DRAW);
        else
            glBufferSubData(GL_ARRAY_BUFFER, 0, size, records.data());
        // Kept so that UploadSourceRecords can refill a new buffer after a context loss without
        // the caller's arrays. Moved only after the upload has read it.
        m_SourceRecords = std::move(records);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Does nothing while a buffer exists. In practice it acts after ForgetGLObjects has zeroed the
// name but left the CPU copy in place.
void TransformFeedbackSkinningInfo::UploadSourceRecords()
{
    if (m_SourceBuffer != 0 || m_SourceRecords.empty())
        return;
    const GLsizeiptr size = GLsizeiptr(m_SourceRecords.size() * sizeof(uint32_t));
    glGenBuffers(1, &m_SourceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    glBufferData(GL_ARRAY_BUFFER, size, m_SourceRecords.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_SourceCapacity = int32_t(size);
}

void TransformFeedbackSkinningInfo::ForgetGLObjects()
{
    m_SourceBuffer = 0;
    m_SourceCapacity = 0;
    m_VertexArray = 0;
    m_TransformFeedback = 0;
    m_Program = nullptr;
    // The method has to forget its names before it is deleted, since its destructor would
    // otherwise release objects of the lost context.
    if (m_Method != nullptr)
        m_Method->ForgetGLObjects();
    delete m_Method;
    m_Method = nullptr;
}

void TransformFeedbackSkinningInfo::UpdateBonePoses(int32_t boneCount, const float* poses)
{
    if (boneCount <= 0 || poses == nullptr)
        return;
    // Rounds up to a multiple of eight, so that skeletons of similar size share programs: 20
    // becomes (20 + 7) & ~7 = 24, and 1 becomes 8.
    const int32_t aligned = (boneCount + 7) & ~7;
    // The method stays if it can hold the new count, even where a smaller count would now allow a
    // simpler one. The vertex array and program go in either case, because the count is compiled
    // into the shader.
    if (aligned != m_BoneCount && m_Method != nullptr)
    {
        if (!m_Method->SupportsBoneCount(aligned))
        {
            delete m_Method;
            m_Method = nullptr;
        }
        if (m_VertexArray != 0)
            glDeleteVertexArrays(1, &m_VertexArray);
        m_VertexArray = 0;
        m_Program = nullptr;
    }
    m_BoneCount = aligned;
    if (m_Method == nullptr)
    {
        // Tries plain uniforms first, then a uniform buffer, and falls back to the texture without
        // a further test.
        if (aligned < UniformBoneLimit())
            m_Method = new UniformTFMethod();
        else if (gGraphicsCaps.allowUniformBufferSkinning && gGraphicsCaps.maxUniformBlockSize / 48 >= aligned)
            m_Method = new UniformBufferTFMethod();
        else
            m_Method = new TextureTFMethod();
    }
    float* out = m_Method->BeginBoneUpdate(aligned * 12);
    if (out != nullptr)
    {
        // Clears the padding bones added by the rounding, and gives a freshly mapped buffer
        // defined contents throughout.
        std::fill(out, out + size_t(aligned) * 12, 0.0f);
        // Turns each column-major 4x4 matrix into three rows of four and drops the fourth row,
        // which the shader puts back. The x translation at poses[12] lands in out[3], the end of
        // the first row.
        for (int32_t b = 0; b < std::min(aligned, boneCount); ++b)
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    out[b * 12 + row * 4 + column] = poses[b * 16 + column * 4 + row];
    }
    m_Method->EndBoneUpdate();
    EnsureProgramAndVertexArray();
}

// A non-zero vertex array means that program and layout match the current settings. It stays 0
// when the program or the source buffer is missing, so the next bone update tries again.
void TransformFeedbackSkinningInfo::EnsureProgramAndVertexArray()
{
    if (m_VertexArray != 0 || m_Method == nullptr)
        return;
    const uint64_t key = ProgramKey(m_ChannelMask, m_BonesPerVertex, m_Method->GetKind(), m_BoneCount);
    SkinningPrograms& cache = Programs();
    auto found = cache.programs.find(key);
    m_Program = found != cache.programs.end()
                    ? found->second.get()
                    : MakeProgram(m_ChannelMask, m_BonesPerVertex, m_Method->GetKind(), m_BoneCount);
    // Must precede the test below, which would otherwise give up after a context loss although the
    // records can be restored.
    UploadSourceRecords();
    if (m_Program == nullptr || m_SourceBuffer == 0)
        return;
    const GLsizei stride = GLsizei(RecordUnits() * 4);
    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    // glVertexAttribPointer stores the buffer bound at this moment in the vertex array, so the
    // draw does not need it bound again.
    glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    auto enable = [](GLint location)
    {
        if (location >= 0)
            glEnableVertexAttribArray(GLuint(location));
        return location >= 0;
    };
    // The position takes the first 12 bytes. The offset advances for each channel in the mask even
    // if the program has no such input, because the data is in the record all the same.
    size_t offset = 12;
    if (enable(m_Program->attribVertex))
        glVertexAttribPointer(GLuint(m_Program->attribVertex), 3, GL_FLOAT, GL_FALSE, stride, at(0));
    if (HasNormals(m_ChannelMask))
    {
        if (enable(m_Program->attribNormal))
            glVertexAttribPointer(GLuint(m_Program->attribNormal), 3, GL_FLOAT, GL_FALSE, stride, at(offset));
        offset += 12;
    }
    if (HasTangents(m_ChannelMask))
    {
        if (enable(m_Program->attribTangent))
            glVertexAttribPointer(GLuint(m_Program->attribTangent), 4, GL_FLOAT, GL_FALSE, stride, at(offset));
        offset += 16;
    }
    // The influences follow the vertex's whole 4-byte units.
    offset = size_t(m_Stride / 4) * 4;
    if (m_BonesPerVertex == 2 || m_BonesPerVertex == 4)
    {
        // Weights come before indices in a record. With a stride of 40 and four bones, the weights
        // start at 40, the indices at 56, and the record is 72 bytes long.
        if (enable(m_Program->attribBoneWeights))
            glVertexAttribPointer(GLuint(m_Program->attribBoneWeights), m_BonesPerVertex, GL_FLOAT, GL_FALSE, stride,
                                  at(offset));
        offset += size_t(m_BonesPerVertex) * 4;
    }
    const GLint indexCount = m_BonesPerVertex == 2 || m_BonesPerVertex == 4 ? m_BonesPerVertex : 1;
    // The integer form is required: the shader declares int or ivec inputs, and
    // glVertexAttribPointer would deliver floats.
    if (enable(m_Program->attribBoneIndices))
        glVertexAttribIPointer(GLuint(m_Program->attribBoneIndices), indexCount, GL_INT, stride, at(offset));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Queues this info, and on the frame's last call runs everything queued, itself included. The
// bones and the vertex array should be ready by then, because RunPass leaves out an info that
// lacks them.
void TransformFeedbackSkinningInfo::SkinOnGPU(bool lastThisFrame)
{
    if (m_TransformFeedback == 0)
        glGenTransformFeedbacks(1, &m_TransformFeedback);
    const uint64_t program = m_Program != nullptr ? m_Program->program : 0;
    // With the program in the upper half, passes sharing a program run one after another. Queueing
    // the same info twice with the same program finds the key taken and adds nothing.
    Programs().pending.emplace((program << 32) | m_TransformFeedback, this);
    if (!lastThisFrame)
        return;
    std::map<uint64_t, TransformFeedbackSkinningInfo*> passes;
    // The swap empties the queue before the first pass runs, so the next frame starts afresh.
    passes.swap(Programs().pending);
    // Only the captured vertex outputs are wanted. The discard covers all the passes and must be
    // lifted afterwards, or later draws would produce no pixels.
    glEnable(GL_RASTERIZER_DISCARD);
    for (auto& [key, info] : passes)
        info->RunPass();
    glDisable(GL_RASTERIZER_DISCARD);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    glBindVertexArray(0);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

void TransformFeedbackSkinningInfo::RunPass()
{
    // An info without program (it did not compile or link) or without its data is not skinned.
    auto* destination = dynamic_cast<GLES3VBO*>(m_Destination);
    // The cast gives null both for a missing destination and for a buffer of another type, so one
    // test covers the two.
    if (m_Program == nullptr || m_VertexArray == 0 || m_Method == nullptr || destination == nullptr ||
        m_VertexCount <= 0)
        return;
    // Transform feedback writes position, [normal], [tangent]; the destination must hold them all.
    const int32_t written = 12 + (HasNormals(m_ChannelMask) ? 12 : 0) + (HasTangents(m_ChannelMask) ? 16 : 0);
    if (destination->GetVertexCount() < m_VertexCount || int32_t(destination->GetStream(0).stride) < written)
        return;
    if (gGraphicsCaps.isMaliEmulator)
        glFlush();
    // The indexed buffer binding belongs to the bound transform feedback object, so the object is
    // bound first. The program follows before the capture begins, because it may not be changed
    // while the capture is active.
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, m_TransformFeedback);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, destination->AcquireSkinningTarget());
    UseProgramCachedGLES(m_Program->program);
    m_Method->BindBones(m_Program->bonesLocation);
    glBindVertexArray(m_VertexArray);
    // Points give one output vertex for each input vertex, in the same order. The draw has to use
    // the same primitive type as the capture.
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, m_VertexCount);
    glEndTransformFeedback();
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    m_Method->AfterSkinningPass();
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
}

// Counts the passes waiting for the frame's last skinning call; that call brings it back to zero.
int32_t PendingSkinningPassCountGLES30() { return int32_t(Programs().pending.size()); }

size_t CachedSkinningProgramCountGLES30() { return Programs().programs.size(); }

// The infos go first: they hold pointers into the program cache, which the shutdown call then
// clears.
void ForgetTransformFeedbackSkinningGLES30()
{
    for (TransformFeedbackSkinningInfo* info : Programs().infos)
        info->ForgetGLObjects();
    ShutdownTransformFeedbackSkinningGLES30(false);
}

// Pass false when the context is gone, as the names no longer belong to these objects. Passes
// still queued are dropped without being run.
void ShutdownTransformFeedbackSkinningGLES30(bool deleteGLObjects)
{
    SkinningPrograms& cache = Programs();
    if (deleteGLObjects)
    {
        for (auto& [key, entry] : cache.programs)
        {
            glDeleteProgram(entry->program);
            glDeleteShader(entry->vertexShader);
        }
        if (cache.fragmentShader != 0)
            glDeleteShader(cache.fragmentShader);
    }
    cache.programs.clear();
    cache.fragmentShader = 0;
    cache.pending.clear();
}
