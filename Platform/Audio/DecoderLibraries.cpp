// The decoders' libraries opened at their first call (Platform/Host/LazyLibrary.h): libsndfile (with the FLAC,
// Vorbis, Opus and LAME libraries it loads in turn), libmpg123 and libxmp were loaded and relocated at every
// start of the player and of each test process that links the sound kit, most of which never decode a sound.
// The functions Decode.cpp calls, each forwarding to the library's own. Without a library its decoder fails
// as the library reports failure (no file, no handle, no context), and the sound is refused as it would be
// for data the decoder cannot read.
#include <mpg123.h>
#include <sndfile.h>
#include <xmp.h>

#include "Platform/Host/LazyLibrary.h"

namespace
{
HostLazyLibrary& SndfileLibrary()
{
    static HostLazyLibrary library("libsndfile.so.1");
    return library;
}

HostLazyLibrary& Mpg123Library()
{
    static HostLazyLibrary library("libmpg123.so.0");
    return library;
}

HostLazyLibrary& XmpLibrary()
{
    static HostLazyLibrary library("libxmp.so.4");
    return library;
}
} // namespace

SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* sfvirtual, int mode, SF_INFO* sfinfo, void* user_data)
{
    VORNA_LAZY_CALL(SndfileLibrary(), sf_open_virtual, nullptr, sfvirtual, mode, sfinfo, user_data)
}
sf_count_t sf_readf_float(SNDFILE* sndfile, float* ptr, sf_count_t frames)
{
    VORNA_LAZY_CALL(SndfileLibrary(), sf_readf_float, 0, sndfile, ptr, frames)
}
int sf_close(SNDFILE* sndfile) { VORNA_LAZY_CALL(SndfileLibrary(), sf_close, SF_ERR_UNRECOGNISED_FORMAT, sndfile) }

int mpg123_init(void) { VORNA_LAZY_CALL(Mpg123Library(), mpg123_init, MPG123_ERR) }
mpg123_handle* mpg123_new(const char* decoder, int* error)
{
    static const auto target = reinterpret_cast<decltype(&mpg123_new)>(Mpg123Library().Symbol("mpg123_new"));
    if (!target)
    {
        if (error)
            *error = MPG123_ERR;
        return nullptr;
    }
    return target(decoder, error);
}
void mpg123_delete(mpg123_handle* mh) { VORNA_LAZY_CALL(Mpg123Library(), mpg123_delete, , mh) }
// mpg123.h names mpg123_param as this.
int mpg123_param2(mpg123_handle* mh, int type, long value, double fvalue)
{
    VORNA_LAZY_CALL(Mpg123Library(), mpg123_param2, MPG123_ERR, mh, type, value, fvalue)
}
int mpg123_open_feed(mpg123_handle* mh) { VORNA_LAZY_CALL(Mpg123Library(), mpg123_open_feed, MPG123_ERR, mh) }
int mpg123_feed(mpg123_handle* mh, const unsigned char* in, size_t size)
{
    VORNA_LAZY_CALL(Mpg123Library(), mpg123_feed, MPG123_ERR, mh, in, size)
}
int mpg123_read(mpg123_handle* mh, void* outmemory, size_t outmemsize, size_t* done)
{
    VORNA_LAZY_CALL(Mpg123Library(), mpg123_read, MPG123_ERR, mh, outmemory, outmemsize, done)
}
int mpg123_getformat(mpg123_handle* mh, long* rate, int* channels, int* encoding)
{
    VORNA_LAZY_CALL(Mpg123Library(), mpg123_getformat, MPG123_ERR, mh, rate, channels, encoding)
}

xmp_context xmp_create_context(void) { VORNA_LAZY_CALL(XmpLibrary(), xmp_create_context, nullptr) }
void xmp_free_context(xmp_context context) { VORNA_LAZY_CALL(XmpLibrary(), xmp_free_context, , context) }
int xmp_load_module_from_memory(xmp_context context, const void* memory, long size)
{
    VORNA_LAZY_CALL(XmpLibrary(), xmp_load_module_from_memory, -XMP_ERROR_SYSTEM, context, memory, size)
}
void xmp_release_module(xmp_context context) { VORNA_LAZY_CALL(XmpLibrary(), xmp_release_module, , context) }
int xmp_start_player(xmp_context context, int rate, int format)
{
    VORNA_LAZY_CALL(XmpLibrary(), xmp_start_player, -XMP_ERROR_SYSTEM, context, rate, format)
}
int xmp_play_frame(xmp_context context) { VORNA_LAZY_CALL(XmpLibrary(), xmp_play_frame, -XMP_ERROR_SYSTEM, context) }
void xmp_get_frame_info(xmp_context context, struct xmp_frame_info* info)
{
    VORNA_LAZY_CALL(XmpLibrary(), xmp_get_frame_info, , context, info)
}
void xmp_end_player(xmp_context context) { VORNA_LAZY_CALL(XmpLibrary(), xmp_end_player, , context) }
void xmp_get_module_info(xmp_context context, struct xmp_module_info* info)
{
    VORNA_LAZY_CALL(XmpLibrary(), xmp_get_module_info, , context, info)
}
