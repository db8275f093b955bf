/* Velquin shader language grammar: shader structure, properties, render state, texture stages and
   programs. Pure parser; every parse's state lives in its ParseContext. */
%require "3.5"
%define api.pure full
%define api.prefix {velquin}
%define api.token.prefix {TOK_}
%parse-param {Velquin::ParseContext* ctx}
%lex-param {Velquin::ParseContext* ctx}

%code requires {
// Generated from VelquinParser.y; not to be edited.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Velquin/ParsedShader.h"
namespace Velquin { struct ParseContext; }
struct VelquinVec4 { float v[4]; };
}

%code {
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Velquin/VelquinLexer.h"
#include "Runtime/Velquin/VelquinParseContext.h"

#include <cctype>
#include <cstring>

using namespace Velquin;

static int velquinlex(VELQUINSTYPE* value, ParseContext* ctx) { return ctx->lexer->NextToken(value); }
static void velquinerror(ParseContext* ctx, const char* message) { ctx->lexer->ReportParseError(message); }

static ParserValue PropertyValue(ParseContext* ctx, std::string* name)
{
    ParserValue v{0.0f, ctx->PropertyID(*name)};
    delete name;
    return v;
}

static int32_t TruncateToInt(float f)
{
    // Truncation toward zero, saturated so that huge or NaN numbers do not overflow.
    if (!(f == f))
        return 0;
    if (f >= 2147483520.0f)
        return INT32_MAX;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(f);
}

static void InsertTags(TagMap& into, TagMap* from)
{
    for (const auto& kv : *from)
        into.insert(kv);
    delete from;
}

static ParserColor MakeColor(ParserValue x, ParserValue y, ParserValue z, ParserValue w)
{
    return ParserColor{x, y, z, w, -1};
}

static uint32_t CombinerWord(int scale, int first, int op, int second)
{
    return (static_cast<uint32_t>(scale) << 24) | (static_cast<uint32_t>(first & 0xFF) << 16) |
           (static_cast<uint32_t>(op & 0xFF) << 8) | static_cast<uint32_t>(second & 0xFF);
}

static void BindFromText(ParseContext* ctx, ParserChannelBindings& b, std::string* text, int target, bool validate)
{
    ParserChannelBindings::Bind(b, VertexChannelFromName(*text), target, validate, validate ? ctx->errors : nullptr);
    delete text;
}

static void AddProgram(ParseContext* ctx, std::string* typeText, ParserProgram* program)
{
    static const char* const kTypes[] = {"vp", "fp", "gp", "hp", "dp"};
    int type = 0;
    for (int i = 0; i < 5; ++i)
        if (*typeText == kTypes[i])
            type = i + 1;
    std::unique_ptr<ParserProgram> owned(program);
    if (type == 0)
        ctx->AddError("Shader program had errors");
    else
    {
        if (ctx->pendingPrograms[type])
            ctx->AddError("Shader program of type '" + *typeText + "' already exists");
        ctx->pendingPrograms[type] = std::move(owned);
    }
    delete typeText;
}

static void AddStencilGroup(ParseContext* ctx, int group, int field, ParserValue v)
{
    ParserStencilGroup& g = ctx->Top().stencil[group];
    switch (field)
    {
    case 0: g.pass = v; break;
    case 1: g.fail = v; break;
    case 2: g.zFail = v; break;
    default: g.comparison = v; break;
    }
}
}

%union {
    int32_t intValue;
    float floatValue;
    bool flag;
    std::string* text;
    Velquin::ParserValue value;
    Velquin::ParserColor color;
    VelquinVec4 vec4;
    uint32_t word;
    Velquin::PropertyList* properties;
    std::vector<std::string>* strings;
    Velquin::ParserTextureDefault* textureDefault;
    Velquin::ParserSubShader* subShader;
    std::vector<std::unique_ptr<Velquin::ParserBasePass>>* passList;
    Velquin::ParserBasePass* pass;
    Velquin::ParserGrabPass* grabPass;
    Velquin::TagMap* tags;
    Velquin::ParserChannelBindings* bindings;
    std::vector<Velquin::ParserTextureStage>* stages;
    Velquin::ParserTextureStage* stage;
    Velquin::ParserProgram* program;
    Velquin::ParserSubProgram* subProgram;
}

%token <text> ID STRING BRACKETNAME
%token <floatValue> NUMBER
%token <intValue> CULLMODE BLENDFACTOR BLENDOPVALUE CMPFUNC STENCILOP COLORMASKVALUE FOGMODE BINDSOURCE
%token <intValue> COMBINESRC TEXDIM TEXGENMODE COLORMATERIALMODE
%token PROPERTIES RANGE BIND BINDCHANNELS TAGS LOD SHADER SUBSHADER CATEGORY FALLBACK DEPENDENCY
%token CUSTOMEDITOR ON OFF SEPARATESPECULAR OFFSET NAME ZWRITE ZTEST ALPHATEST FOG STENCIL COLORMASK
%token ALPHATOMASK CULL MATERIAL AMBIENT DIFFUSE SPECULAR EMISSION SHININESS BLEND BLENDOP COLORMATERIAL
%token COLOR LIGHTING PASS GRABPASS USEPASS PROGRAM SUBPROGRAM GPUPROGRAMID
%token SETTEXTURE FLOAT VECTOR MATRIX MATRIXHALF KEYWORDS CONSTBUFFER BINDCB SETBUFFER
%token VECTORINT SCALARINT VECTORBOOL SCALARBOOL VECTORHALF SCALARHALF VECTORSHORT SCALARSHORT
%token CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN
%token MODE DENSITY REF READMASK WRITEMASK COMP COMPFRONT COMPBACK STENCILPASS STENCILFAIL STENCILZFAIL
%token PASSFRONT FAILFRONT ZFAILFRONT PASSBACK FAILBACK ZFAILBACK

%type <properties> properties propertyList
%type <strings> attributes keywordList
%type <textureDefault> textureOptions
%type <vec4> vectorLiteral
%type <subShader> subShader
%type <passList> passList
%type <pass> pass
%type <grabPass> grabPassItems
%type <tags> tagList
%type <bindings> bindList
%type <value> value blendFactor blendOp colorMask cmpFunc stencilOp cullMode switch
%type <flag> flag
%type <color> color
%type <stages> stageList
%type <stage> stage stageItems
%type <word> combineExpr
%type <intValue> combineSource combineOp combineScale
%type <program> subProgramList
%type <subProgram> subProgramItems

%destructor { delete $$; } <text> <properties> <strings> <textureDefault> <subShader> <passList>
%destructor { delete $$; } <pass> <grabPass> <tags> <bindings> <stages> <stage> <program> <subProgram>

%start shader

%%

shader
    : SHADER STRING { ctx->shader->name = *$2; delete $2; $2 = nullptr; } '{' properties
        {
            if ($5)
                ctx->shader->properties = std::move(*$5);
            delete $5;
            $5 = nullptr;  // consumed here; an error later must not free it again
        }
      shaderItems '}'
    ;

properties
    : %empty { $$ = nullptr; }
    | PROPERTIES '{' propertyList '}' { $$ = $3; }
    ;

propertyList
    : %empty { $$ = new PropertyList(); }
    | propertyList attributes ID '(' STRING ',' COLOR ')' '=' vectorLiteral
        { AddColorProperty(*$1, *$3, *$5, *$2, $10.v); delete $2; delete $3; delete $5; $$ = $1; }
    | propertyList attributes ID '(' STRING ',' FLOAT ')' '=' vectorLiteral
        { AddVectorProperty(*$1, *$3, *$5, *$2, $10.v); delete $2; delete $3; delete $5; $$ = $1; }
    | propertyList attributes ID '(' STRING ',' VECTOR ')' '=' vectorLiteral
        { AddVectorProperty(*$1, *$3, *$5, *$2, $10.v); delete $2; delete $3; delete $5; $$ = $1; }
    | propertyList attributes ID '(' STRING ',' FLOAT ')' '=' NUMBER
        { AddFloatProperty(*$1, *$3, *$5, *$2, $10); delete $2; delete $3; delete $5; $$ = $1; }
    | propertyList attributes ID '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        { AddRangeProperty(*$1, *$3, *$5, *$2, $15, $9, $11); delete $2; delete $3; delete $5; $$ = $1; }
    | propertyList attributes ID '(' STRING ',' TEXDIM ')' '=' STRING
        {
            ParserTextureDefault t;
            t.defaultTextureName = *$10;
            t.dimension = $7;
            AddTextureProperty(*$1, *$3, *$5, *$2, t);
            delete $2; delete $3; delete $5; delete $10; $$ = $1;
        }
    | propertyList attributes ID '(' STRING ',' TEXDIM ')' '=' STRING '{' textureOptions '}'
        {
            $12->defaultTextureName = *$10;
            $12->dimension = $7;
            AddTextureProperty(*$1, *$3, *$5, *$2, *$12);
            delete $2; delete $3; delete $5; delete $10; delete $12; $$ = $1;
        }
    ;

attributes
    : %empty { $$ = new std::vector<std::string>(); }
    | attributes BRACKETNAME { $1->push_back(*$2); delete $2; $$ = $1; }
    ;

vectorLiteral
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = VelquinVec4{{$2, $4, $6, $8}}; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = VelquinVec4{{$2, $4, $6, 1.0f}}; }
    ;

textureOptions
    : %empty { $$ = new ParserTextureDefault(); }
    | textureOptions TEXDIM { $1->dimension = $2; $$ = $1; }
    | textureOptions TEXGEN TEXGENMODE { $1->texGenMode = $3; $$ = $1; }
    | textureOptions MATRIX BRACKETNAME { $1->matrixName = *$3; delete $3; $$ = $1; }
    | textureOptions LIGHTMAPMODE { $$ = $1; }
    ;

shaderItems
    : %empty
    | shaderItems category
    | shaderItems subShader { ctx->shader->subShaders.emplace_back($2); }
    | shaderItems fallback
    | shaderItems customEditor
    ;

category
    : CATEGORY '{' { ctx->Push(); } stateList shaderItems '}' { ctx->Pop(); }
    ;

fallback
    : FALLBACK STRING { ctx->shader->fallbackName = *$2; delete $2; }
    | FALLBACK STRING ',' NUMBER { ctx->shader->fallbackName = *$2; delete $2; }
    | FALLBACK OFF { ctx->shader->fallbackOff = true; }
    | DEPENDENCY STRING '=' STRING { ctx->shader->dependencies.emplace_back(*$2, *$4); delete $2; delete $4; }
    ;

customEditor
    : CUSTOMEDITOR STRING { ctx->shader->customEditorName = *$2; delete $2; }
    ;

subShader
    : SUBSHADER '{' { ctx->Push(); } passList '}'
        {
            $$ = new ParserSubShader();
            for (auto& p : *$4)
                $$->passes.push_back(std::move(p));
            delete $4;
            $$->tags = ctx->Top().tags;
            $$->lod = ctx->Top().lod;
            ctx->Pop();
        }
    ;

passList
    : stateList pass { $$ = new std::vector<std::unique_ptr<ParserBasePass>>(); $$->emplace_back($2); }
    | passList stateList pass { $1->emplace_back($3); $$ = $1; }
    ;

pass
    : PASS '{'
        {
            ctx->Push();
            for (auto& slot : ctx->pendingPrograms)
                slot.reset();
        }
      stateList stageList '}'
        {
            ParserPass* p = new ParserPass(ctx->Top());
            for (size_t i = 0; i < ctx->pendingPrograms.size(); ++i)
                p->programs[i] = std::move(ctx->pendingPrograms[i]);
            p->textureStages = std::move(*$5);
            delete $5;
            ctx->Pop();
            $$ = p;
        }
    | GRABPASS '{' grabPassItems '}' { $$ = $3; }
    | USEPASS STRING { $$ = new ParserUsePass(*$2); delete $2; }
    ;

grabPassItems
    : %empty { $$ = new ParserGrabPass(); }
    | grabPassItems TAGS '{' tagList '}' { InsertTags($1->tags, $4); $$ = $1; }
    | grabPassItems NAME STRING { $1->name = StringToUpper(*$3); delete $3; $$ = $1; }
    | grabPassItems STRING { $1->textureName = *$2; delete $2; $$ = $1; }
    ;

tagList
    : %empty { $$ = new TagMap(); }
    | tagList ID '=' ID
        { int v = ctx->TagID(*$4); int k = ctx->TagID(*$2); (*$1)[k] = v; delete $2; delete $4; $$ = $1; }
    | tagList STRING '=' STRING
        { int v = ctx->TagID(*$4); int k = ctx->TagID(*$2); (*$1)[k] = v; delete $2; delete $4; $$ = $1; }
    ;

bindList
    : BIND STRING ',' BINDSOURCE { $$ = new ParserChannelBindings(); BindFromText(ctx, *$$, $2, $4, true); }
    | bindList BIND STRING ',' BINDSOURCE { BindFromText(ctx, *$1, $3, $5, true); $$ = $1; }
    ;

value
    : NUMBER { $$ = LiteralValue($1); }
    | BRACKETNAME { $$ = PropertyValue(ctx, $1); }
    ;
blendFactor
    : BLENDFACTOR { $$ = LiteralValue(static_cast<float>($1)); }
    | BRACKETNAME { $$ = PropertyValue(ctx, $1); }
    ;
blendOp
    : BLENDOPVALUE { $$ = LiteralValue(static_cast<float>($1)); }
    | BRACKETNAME { $$ = PropertyValue(ctx, $1); }
    ;
colorMask
    : COLORMASKVALUE { $$ = LiteralValue(static_cast<float>($1)); }
    | OFF { $$ = LiteralValue(0); }
    | BRACKETNAME { $$ = PropertyValue(ctx, $1); }
    ;
cmpFunc
    : CMPFUNC { $$ = LiteralValue(static_cast<float>($1)); }
    | BRACKETNAME { $$ = PropertyValue(ctx, $1); }
    ;
stencilOp
    : STENCILOP { $$ = LiteralValue(static_cast<float>($1)); }
    | BRACKETNAME { $$ = PropertyValue(ctx, $1); }
    ;
cullMode
    : CULLMODE { $$ = LiteralValue(static_cast<float>($1)); }
    | BRACKETNAME { $$ = PropertyValue(ctx, $1); }
    ;
switch
    : ON { $$ = LiteralValue(1); }
    | OFF { $$ = LiteralValue(0); }
    | BRACKETNAME { $$ = PropertyValue(ctx, $1); }
    ;
flag
    : ON { $$ = true; }
    | OFF { $$ = false; }
    ;
color
    : '(' value ',' value ',' value ',' value ')' { $$ = MakeColor($2, $4, $6, $8); }
    | '(' value ',' value ',' value ')' { $$ = MakeColor($2, $4, $6, LiteralValue(1)); }
    | BRACKETNAME
        {
            $$ = LiteralColor(0, 0, 0, 0);
            $$.vectorProperty = ctx->PropertyID(*$1);
            delete $1;
        }
    ;

stateList
    : %empty
    | stateList command
    ;

command
    : LOD NUMBER { ctx->Top().lod = TruncateToInt($2); }
    | NAME STRING { ctx->Top().name = StringToUpper(*$2); delete $2; }
    | TAGS '{' tagList '}' { InsertTags(ctx->Top().tags, $3); }
    | BINDCHANNELS '{' bindList '}' { ParserChannelBindings::Merge(ctx->Top().channels, *$3); delete $3; }
    | MATERIAL '{' { ctx->Push(); } materialItems '}'
        {
            ParserShaderState& from = ctx->Top();
            ParserShaderState& to = ctx->BelowTop();
            to.diffuse = from.diffuse; to.ambient = from.ambient; to.specular = from.specular;
            to.emission = from.emission; to.shininess = from.shininess;
            ctx->Pop();
        }
    | FOG '{' { ctx->Push(); } fogItems '}'
        {
            ParserShaderState& from = ctx->Top();
            ParserShaderState& to = ctx->BelowTop();
            to.fogStart = from.fogStart; to.fogEnd = from.fogEnd; to.fogDensity = from.fogDensity;
            to.fogColor = from.fogColor; to.fogMode = from.fogMode;
            ctx->Pop();
        }
    | STENCIL '{' { ctx->Push(); } stencilItems '}'
        {
            ParserShaderState& from = ctx->Top();
            ParserShaderState& to = ctx->BelowTop();
            to.stencil = from.stencil; to.stencilReadMask = from.stencilReadMask;
            to.stencilWriteMask = from.stencilWriteMask; to.stencilReference = from.stencilReference;
            ctx->Pop();
        }
    | COLOR color { ctx->Top().constantColor = $2; }
    | LIGHTING flag { ctx->Top().lighting = $2; }
    | SEPARATESPECULAR flag { ctx->Top().separateSpecular = $2; }
    | ALPHATOMASK switch { ctx->Top().alphaToMask = $2; }
    | ZWRITE switch { ctx->Top().zWrite = $2; }
    | ZTEST cmpFunc { ctx->Top().zTest = $2; }
    | ZTEST ON { ctx->Top().zTest = LiteralValue(4); }
    | ZTEST OFF { ctx->Top().zTest = LiteralValue(0); }
    | ALPHATEST cmpFunc value { ctx->Top().alphaTestFunction = $2; ctx->Top().alphaTestReference = $3; }
    | ALPHATEST ON value { ctx->Top().alphaTestFunction = LiteralValue(4); ctx->Top().alphaTestReference = $3; }
    | ALPHATEST OFF { ctx->Top().alphaTestFunction = LiteralValue(0); }
    | CULL cullMode { ctx->Top().cull = $2; }
    | CULL OFF { ctx->Top().cull = LiteralValue(0); }
    | COLORMASK colorMask { ctx->Top().colorMask = $2; }
    | COLORMATERIAL COLORMATERIALMODE { ctx->Top().colorMaterialMode = $2; }
    | BLEND blendFactor blendFactor ',' blendFactor blendFactor
        {
            ParserShaderState& s = ctx->Top();
            s.blendSource = $2; s.blendDestination = $3; s.alphaBlendSource = $5; s.alphaBlendDestination = $6;
        }
    | BLEND blendFactor blendFactor
        {
            ParserShaderState& s = ctx->Top();
            s.blendSource = $2; s.blendDestination = $3; s.alphaBlendSource = $2; s.alphaBlendDestination = $3;
        }
    | BLEND OFF
        {
            ParserShaderState& s = ctx->Top();
            s.blendSource = s.alphaBlendSource = LiteralValue(1);
            s.blendDestination = s.alphaBlendDestination = LiteralValue(0);
        }
    | BLENDOP blendOp ',' blendOp { ctx->Top().blendOperation = $2; ctx->Top().alphaBlendOperation = $4; }
    | BLENDOP blendOp { ctx->Top().blendOperation = $2; ctx->Top().alphaBlendOperation = $2; }
    | OFFSET value ',' value { ctx->Top().offsetFactor = $2; ctx->Top().offsetUnits = $4; }
    | GPUPROGRAMID NUMBER { ctx->Top().gpuProgramID = TruncateToInt($2); }
    | PROGRAM STRING '{' subProgramList '}' { AddProgram(ctx, $2, $4); }
    ;

materialItems
    : %empty
    | materialItems AMBIENT color { ctx->Top().ambient = $3; }
    | materialItems DIFFUSE color { ctx->Top().diffuse = $3; }
    | materialItems SPECULAR color { ctx->Top().specular = $3; }
    | materialItems EMISSION color { ctx->Top().emission = $3; }
    | materialItems SHININESS value { ctx->Top().shininess = $3; }
    ;

fogItems
    : %empty
    | fogItems COLOR color { ctx->Top().fogColor = $3; }
    | fogItems MODE FOGMODE { ctx->Top().fogMode = $3; }
    | fogItems DENSITY value { ctx->Top().fogDensity = $3; }
    | fogItems RANGE value ',' value { ctx->Top().fogStart = $3; ctx->Top().fogEnd = $5; }
    ;

stencilItems
    : %empty
    | stencilItems REF value { ctx->Top().stencilReference = $3; }
    | stencilItems READMASK value { ctx->Top().stencilReadMask = $3; }
    | stencilItems WRITEMASK value { ctx->Top().stencilWriteMask = $3; }
    | stencilItems COMP cmpFunc { AddStencilGroup(ctx, 0, 3, $3); }
    | stencilItems STENCILPASS stencilOp { AddStencilGroup(ctx, 0, 0, $3); }
    | stencilItems STENCILFAIL stencilOp { AddStencilGroup(ctx, 0, 1, $3); }
    | stencilItems STENCILZFAIL stencilOp { AddStencilGroup(ctx, 0, 2, $3); }
    | stencilItems COMPFRONT cmpFunc { AddStencilGroup(ctx, 1, 3, $3); }
    | stencilItems PASSFRONT stencilOp { AddStencilGroup(ctx, 1, 0, $3); }
    | stencilItems FAILFRONT stencilOp { AddStencilGroup(ctx, 1, 1, $3); }
    | stencilItems ZFAILFRONT stencilOp { AddStencilGroup(ctx, 1, 2, $3); }
    | stencilItems COMPBACK cmpFunc { AddStencilGroup(ctx, 2, 3, $3); }
    | stencilItems PASSBACK stencilOp { AddStencilGroup(ctx, 2, 0, $3); }
    | stencilItems FAILBACK stencilOp { AddStencilGroup(ctx, 2, 1, $3); }
    | stencilItems ZFAILBACK stencilOp { AddStencilGroup(ctx, 2, 2, $3); }
    ;

/* ---- texture stages ---- */

stageList
    : %empty { $$ = new std::vector<ParserTextureStage>(); }
    | stageList stage { $1->push_back(*$2); delete $2; $$ = $1; }
    ;

stage
    : SETTEXTURE BRACKETNAME { $$ = new ParserTextureStage(); $$->textureProperty = ctx->PropertyID(*$2); delete $2; }
    | SETTEXTURE BRACKETNAME '{' stageItems '}'
        { $$ = $4; $$->textureProperty = ctx->PropertyID(*$2); delete $2; }
    ;

stageItems
    : %empty { $$ = new ParserTextureStage(); }
    | stageItems CONSTANTCOLOR color { $1->constantColor = $3; $1->hasConstantColor = true; $$ = $1; }
    | stageItems COMBINE combineExpr { $1->colorCombiner = $1->alphaCombiner = $3; $$ = $1; }
    | stageItems COMBINE combineExpr ',' combineExpr
        { $1->colorCombiner = $3; $1->alphaCombiner = $5 | 0x00040004u; $$ = $1; }
    | stageItems MATRIX BRACKETNAME { $1->matrixProperty = ctx->PropertyID(*$3); delete $3; $$ = $1; }
    ;

combineExpr
    : combineSource combineScale { $$ = CombinerWord($2, $1, 0, 0); }
    | combineSource '*' combineSource combineScale { $$ = CombinerWord($4, $1, 1, $3); }
    | combineSource combineOp combineSource combineScale { $$ = CombinerWord($4, $1, $2, $3); }
    | combineSource '*' combineSource '+' combineSource combineScale { $$ = CombinerWord($6, $1, 0xA0 + $3, $5); }
    | combineSource '*' combineSource '+' '-' combineSource combineScale { $$ = CombinerWord($7, $1, 0xC0 + $3, $6); }
    | combineSource '*' combineSource '-' combineSource combineScale { $$ = CombinerWord($6, $1, 0xE0 + $3, $5); }
    ;

combineSource
    : COMBINESRC { $$ = $1; }
    | ONE '-' COMBINESRC { $$ = $3 + 8; }
    ;

combineScale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

combineOp
    : '+' { $$ = 2; }
    | '+' '-' { $$ = 3; }
    | '-' { $$ = 4; }
    | DOT3 { $$ = 6; }
    | DOT3RGBA { $$ = 7; }
    | LERP '(' COMBINESRC ')' { $$ = 0x80 + $3; }
    ;

/* ---- programs ---- */

subProgramList
    : %empty { $$ = new ParserProgram(); }
    | subProgramList SUBPROGRAM STRING
        { ctx->skipSubProgram = IsSubProgramForOtherApi(ctx->rendererCode, *$3); }
      '{' subProgramItems '}'
        {
            if ($6)
                $1->subPrograms.emplace_back($6);
            delete $3;
            ctx->skipSubProgram = false;
            $$ = $1;
        }
    | subProgramList SUBPROGRAM '{' subProgramItems '}'
        {
            if ($4)
                $1->subPrograms.emplace_back($4);
            ctx->skipSubProgram = false;
            $$ = $1;
        }
    ;

subProgramItems
    : %empty { $$ = ctx->skipSubProgram ? nullptr : new ParserSubProgram(); }
    | subProgramItems STRING { if ($1) $1->programText = *$2; delete $2; $$ = $1; }
    | subProgramItems BIND STRING BINDSOURCE
        {
            if ($1)
                BindFromText(ctx, $1->channels, $3, $4, false);
            else
                delete $3;
            $$ = $1;
        }
    | subProgramItems FLOAT NUMBER BRACKETNAME { if ($1) AddVectorParam(*$1, 0, TruncateToInt($3), 1, *$4); delete $4; $$ = $1; }
    | subProgramItems VECTOR NUMBER BRACKETNAME { if ($1) AddVectorParam(*$1, 0, TruncateToInt($3), 4, *$4); delete $4; $$ = $1; }
    | subProgramItems VECTOR NUMBER BRACKETNAME NUMBER { if ($1) AddVectorParam(*$1, 0, TruncateToInt($3), TruncateToInt($5), *$4); delete $4; $$ = $1; }
    | subProgramItems SCALARINT NUMBER BRACKETNAME { if ($1) AddVectorParam(*$1, 1, TruncateToInt($3), 1, *$4); delete $4; $$ = $1; }
    | subProgramItems VECTORINT NUMBER BRACKETNAME NUMBER { if ($1) AddVectorParam(*$1, 1, TruncateToInt($3), TruncateToInt($5), *$4); delete $4; $$ = $1; }
    | subProgramItems SCALARBOOL NUMBER BRACKETNAME { if ($1) AddVectorParam(*$1, 2, TruncateToInt($3), 1, *$4); delete $4; $$ = $1; }
    | subProgramItems VECTORBOOL NUMBER BRACKETNAME NUMBER { if ($1) AddVectorParam(*$1, 2, TruncateToInt($3), TruncateToInt($5), *$4); delete $4; $$ = $1; }
    | subProgramItems SCALARHALF NUMBER BRACKETNAME { if ($1) AddVectorParam(*$1, 3, TruncateToInt($3), 1, *$4); delete $4; $$ = $1; }
    | subProgramItems VECTORHALF NUMBER BRACKETNAME NUMBER { if ($1) AddVectorParam(*$1, 3, TruncateToInt($3), TruncateToInt($5), *$4); delete $4; $$ = $1; }
    | subProgramItems SCALARSHORT NUMBER BRACKETNAME { if ($1) AddVectorParam(*$1, 4, TruncateToInt($3), 1, *$4); delete $4; $$ = $1; }
    | subProgramItems VECTORSHORT NUMBER BRACKETNAME NUMBER { if ($1) AddVectorParam(*$1, 4, TruncateToInt($3), TruncateToInt($5), *$4); delete $4; $$ = $1; }
    | subProgramItems MATRIX NUMBER BRACKETNAME { if ($1) AddMatrixParam(*$1, 0, TruncateToInt($3), *$4, 4); delete $4; $$ = $1; }
    | subProgramItems MATRIX NUMBER BRACKETNAME NUMBER { if ($1) AddMatrixParam(*$1, 0, TruncateToInt($3), *$4, TruncateToInt($5)); delete $4; $$ = $1; }
    | subProgramItems MATRIXHALF NUMBER BRACKETNAME { if ($1) AddMatrixParam(*$1, 3, TruncateToInt($3), *$4, 4); delete $4; $$ = $1; }
    | subProgramItems MATRIXHALF NUMBER BRACKETNAME NUMBER { if ($1) AddMatrixParam(*$1, 3, TruncateToInt($3), *$4, TruncateToInt($5)); delete $4; $$ = $1; }
    | subProgramItems SETTEXTURE NUMBER BRACKETNAME TEXDIM NUMBER
        { if ($1) AddTextureParam(*$1, TruncateToInt($3), *$4, $5, TruncateToInt($6)); delete $4; $$ = $1; }
    | subProgramItems SETTEXTURE NUMBER BRACKETNAME TEXDIM
        { if ($1) AddTextureParam(*$1, TruncateToInt($3), *$4, $5, TruncateToInt($3)); delete $4; $$ = $1; }
    | subProgramItems SETTEXTURE BRACKETNAME TEXDIM
        {
            if ($1)
            {
                int n = static_cast<int>($1->textureParams.size());
                AddTextureParam(*$1, n, *$3, $4, n);
            }
            delete $3;
            $$ = $1;
        }
    | subProgramItems KEYWORDS '{' keywordList '}'
        {
            if ($1)
            {
                $1->keywordMask = 0;
                for (const std::string& k : *$4)
                {
                    int index = ctx->KeywordIndex(k);
                    if (index >= 0 && index < 64)
                        $1->keywordMask |= uint64_t(1) << index;
                }
            }
            delete $4;
            $$ = $1;
        }
    | subProgramItems CONSTBUFFER STRING NUMBER { if ($1) AddConstantBuffer(*$1, *$3, TruncateToInt($4)); delete $3; $$ = $1; }
    | subProgramItems BINDCB STRING NUMBER { if ($1) AddConstantBufferBinding(*$1, *$3, TruncateToInt($4)); delete $3; $$ = $1; }
    | subProgramItems SETBUFFER NUMBER BRACKETNAME { if ($1) AddBufferParam(*$1, TruncateToInt($3), *$4); delete $4; $$ = $1; }
    ;

keywordList
    : %empty { $$ = new std::vector<std::string>(); }
    | keywordList STRING { $1->push_back(*$2); delete $2; $$ = $1; }
    ;

%%

namespace Velquin
{
int RunVelquinParser(ParseContext* ctx) { return velquinparse(ctx); }
} // namespace Velquin
