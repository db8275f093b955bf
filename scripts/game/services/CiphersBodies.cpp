// Game.FileCipher and Game.TextCipher over the class library's DES, Rijndael and crypto streams.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace ciphers_bodies
{

// The built-in keys, kept as settings with these defaults; never written to the log.
constexpr const char* kBuiltInFileKey = "Brz#6142";
constexpr const char* kBuiltInTextKey = "Brenzil-Vorna-Payload-Key-2741!!";

constexpr int32_t kFileModeCreate = 2;
constexpr int32_t kFileModeOpen = 3;
constexpr int32_t kFileAccessRead = 1;
constexpr int32_t kFileAccessWrite = 2;
constexpr int32_t kCryptoRead = 0;
constexpr int32_t kCryptoWrite = 1;
constexpr int32_t kModeCbc = 1;
constexpr int32_t kPaddingPkcs7 = 2;

using Stream = System::IO::Stream;

// Closes the stream and lets a failure of the close go, for a stream already failing.
void CloseQuietly(Stream* stream)
{
    if (stream == nullptr)
        return;
    try
    {
        stream->Close();
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
    }
}

// Everything the stream gives until its end, in 1024-byte reads.
ManagedArray* ReadAll(Stream* stream)
{
    System::IO::MemoryStream* memory = New_System_IO_MemoryStream();
    ManagedArray* buffer =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Byte), 1024);
    for (;;)
    {
        const int32_t got = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(stream, buffer, 0, 1024);
        if (got <= 0)
            break;
        CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(memory, buffer, 0, got);
    }
    return memory->ToArray();
}

// The bytes as text: UTF-8, or UTF-16 of either order when a byte-order mark says so; a UTF-8 mark is
// dropped, and bytes that are no UTF-8 become the replacement character.
ManagedString* PlainText(ManagedArray* bytes)
{
    const uint8_t* data = ElementsOf<uint8_t>(bytes);
    const int32_t length = static_cast<int32_t>(bytes->length);
    if (length >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        return CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(System::Text::Encoding::Unicode(),
                                                                                bytes, 2, length - 2);
    if (length >= 2 && data[0] == 0xFE && data[1] == 0xFF)
        return CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(
            System::Text::Encoding::BigEndianUnicode(), bytes, 2, length - 2);
    const int32_t skip = length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    return CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(System::Text::Encoding::UTF8(), bytes, skip,
                                                                            length - skip);
}

} // namespace ciphers_bodies

using namespace ciphers_bodies;

void Game_FileCipher_cctor(const ZentuMethod*) { Statics_Game_FileCipher()->KeyText = Text(kBuiltInFileKey); }

void Game_FileCipher_ConfigureKey_String(ManagedString* key_, const ZentuMethod*)
{
    Statics_Game_FileCipher()->KeyText = key_ != nullptr ? key_ : Text(kBuiltInFileKey);
}

System::Security::Cryptography::DES* Game_FileCipher_MakeCipher_String(ManagedString* key_, const ZentuMethod*)
{
    System::Security::Cryptography::DES* des = System::Security::Cryptography::DES::Create();
    ManagedArray* keyBytes =
        CallVirtual_System_Text_Encoding_GetBytes_String(System::Text::Encoding::ASCII(), zentu::gen::NotNull(key_));
    des->set_Key(keyBytes);
    des->set_IV(keyBytes);
    return des;
}

// The key is checked before any file is opened, and the input is opened before the output, so a bad key or
// a missing input leaves an existing output file as it was.
void Game_FileCipher_EncryptFile_String_String_String(ManagedString* inputPath_, ManagedString* outputPath_,
                                                      ManagedString* key_, const ZentuMethod*)
{
    System::Security::Cryptography::DES* des = Game::FileCipher::MakeCipher(key_);
    ManagedObject* encryptor = CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_CreateEncryptor(des);
    Stream* input = New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess(inputPath_, kFileModeOpen,
                                                                                            kFileAccessRead);
    Stream* output = nullptr;
    Stream* crypto = nullptr;
    try
    {
        output = New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess(outputPath_, kFileModeCreate,
                                                                                         kFileAccessWrite);
        crypto =
            New_System_Security_Cryptography_CryptoStream_System_IO_Stream_System_Security_Cryptography_ICryptoTransform_System_Security_Cryptography_CryptoStreamMode(
                output, encryptor, kCryptoWrite);
        const int64_t length = CallVirtual_System_IO_Stream_get_Length(input);
        ManagedArray* buffer = zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Byte), static_cast<uint32_t>(length));
        int32_t filled = 0;
        while (filled < static_cast<int32_t>(length))
        {
            const int32_t got = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(
                input, buffer, filled, static_cast<int32_t>(length) - filled);
            if (got <= 0)
                break;
            filled += got;
        }
        CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(crypto, buffer, 0, filled);
        // Closing the crypto stream writes the padded final block and closes the output.
        crypto->Close();
        input->Close();
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        CloseQuietly(crypto);
        CloseQuietly(output);
        CloseQuietly(input);
        throw;
    }
}

// The whole file is deciphered before the output is opened: a wrong key or damaged data raises the padding
// error and leaves an existing output file untouched, instead of emptying it.
void Game_FileCipher_DecryptFile_String_String_String(ManagedString* inputPath_, ManagedString* outputPath_,
                                                      ManagedString* key_, const ZentuMethod*)
{
    System::Security::Cryptography::DES* des = Game::FileCipher::MakeCipher(key_);
    ManagedObject* decryptor = CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_CreateDecryptor(des);
    Stream* input = New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess(inputPath_, kFileModeOpen,
                                                                                            kFileAccessRead);
    Stream* crypto = nullptr;
    ManagedString* text = nullptr;
    try
    {
        crypto =
            New_System_Security_Cryptography_CryptoStream_System_IO_Stream_System_Security_Cryptography_ICryptoTransform_System_Security_Cryptography_CryptoStreamMode(
                input, decryptor, kCryptoRead);
        text = PlainText(ReadAll(crypto));
        crypto->Close();
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        CloseQuietly(crypto);
        CloseQuietly(input);
        throw;
    }
    System::IO::StreamWriter* writer = New_System_IO_StreamWriter_String(outputPath_);
    try
    {
        writer->Write(text);
        writer->Flush();
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        try
        {
            writer->Close();
        }
        catch (const zentu::vm::ZentuExceptionWrapper&)
        {
        }
        throw;
    }
    writer->Close();
}

void Game_FileCipher_EncryptFile_String_String(ManagedString* inputPath_, ManagedString* outputPath_,
                                               const ZentuMethod*)
{
    Call_Game_FileCipher_EncryptFile_String_String_String(inputPath_, outputPath_, Statics_Game_FileCipher()->KeyText);
}

void Game_FileCipher_DecryptFile_String_String(ManagedString* inputPath_, ManagedString* outputPath_,
                                               const ZentuMethod*)
{
    Call_Game_FileCipher_DecryptFile_String_String_String(inputPath_, outputPath_, Statics_Game_FileCipher()->KeyText);
}

void Game_TextCipher_cctor(const ZentuMethod*) { Statics_Game_TextCipher()->KeyText = Text(kBuiltInTextKey); }

void Game_TextCipher_ConfigureKey_String(ManagedString* key_, const ZentuMethod*)
{
    Statics_Game_TextCipher()->KeyText = key_ != nullptr ? key_ : Text(kBuiltInTextKey);
}

ManagedString* Game_TextCipher_DecryptBase64_String_String(ManagedString* text_, ManagedString* key_,
                                                           const ZentuMethod*)
{
    System::Security::Cryptography::Rijndael* aes = System::Security::Cryptography::Rijndael::Create();
    aes->set_KeySize(256);
    aes->set_BlockSize(128);
    aes->set_Mode(kModeCbc);
    aes->set_Padding(kPaddingPkcs7);
    System::Text::Encoding* utf8 = System::Text::Encoding::UTF8();
    aes->set_Key(CallVirtual_System_Text_Encoding_GetBytes_String(utf8, zentu::gen::NotNull(key_)));
    aes->set_IV(
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Byte), 16));
    ManagedObject* decryptor = CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_CreateDecryptor(aes);
    ManagedArray* bytes = System::Convert::FromBase64String(text_);
    System::IO::MemoryStream* memory = New_System_IO_MemoryStream();
    Stream* crypto =
        New_System_Security_Cryptography_CryptoStream_System_IO_Stream_System_Security_Cryptography_ICryptoTransform_System_Security_Cryptography_CryptoStreamMode(
            memory, decryptor, kCryptoWrite);
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(crypto, bytes, 0, static_cast<int32_t>(bytes->length));
    // Closing unpads the final block (and closes the memory stream, whose bytes stay readable).
    crypto->Close();
    ManagedArray* plain = memory->ToArray();
    return CallVirtual_System_Text_Encoding_GetString_ByteArray(utf8, plain);
}

ManagedString* Game_TextCipher_DecryptBase64_String(ManagedString* text_, const ZentuMethod*)
{
    return Call_Game_TextCipher_DecryptBase64_String_String(text_, Statics_Game_TextCipher()->KeyText);
}
