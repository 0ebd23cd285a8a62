/* The C interface between WinRAR.exe and its 7z modules. Each binary links its own static C++
   run time, so only plain C types cross a module boundary: the archive is read through a
   callback at any offset (never mapped whole), and entries come back as open, runs of data,
   close, so a file of any size streams through.
     WinRAR.exe  -> Formats\7z.fmt   TvFormatExtract (checks the format, loads 7zxa.dll)
     7z.fmt      -> Formats\7zxa.dll TvExtract7z     (parses and decodes) */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TV_MODULE_ABI_VERSION 3u

/* TvExtractCallbacks.flags */
#define TV_LIST_ONLY 1u /* hand every entry over without data; decode nothing */

typedef struct TvEntry {
    const char16_t* name; /* UTF-16, not terminated; '/' or '\' separators */
    uint32_t name_length;
    uint32_t is_dir;
    uint32_t has_attrib;
    uint32_t attrib; /* Windows attributes */
    uint32_t has_mtime;
    uint64_t mtime; /* FILETIME as one number */
    uint64_t size;  /* unpacked bytes (0 for folders) */
} TvEntry;

typedef struct TvExtractCallbacks {
    uint32_t abi_version; /* TV_MODULE_ABI_VERSION */
    uint32_t flags;       /* TV_LIST_ONLY or 0 */
    void* context;
    uint64_t archive_size;
    /* Reads size bytes of the archive at offset into buffer; non-zero when all were read. May
       be called from several threads at once. */
    int (*read)(void* context, uint64_t offset, uint8_t* buffer, uint32_t size);
    /* Once, after the names are checked and before the first entry: the number of file entries
       (folders excluded) and their unpacked bytes. */
    void (*begin)(void* context, uint64_t files, uint64_t bytes);
    /* Every entry in archive order: open_entry, then (for a file with data) its bytes in runs
       through write, then close_entry with status 0 when every byte came and every CRC
       matched (keep it), non-zero otherwise (drop it). Each returns non-zero to go on, zero to
       stop. All are called from the thread that called the module. */
    int (*open_entry)(void* context, const TvEntry* entry);
    int (*write)(void* context, const uint8_t* data, uint32_t size);
    int (*close_entry)(void* context, const TvEntry* entry, int status);
    /* A failure, in English, UTF-8; entry may be NULL. */
    void (*message)(void* context, const TvEntry* entry, const char* text);
} TvExtractCallbacks;

/* Both return an exit code of the archiver (0 success, see status.h). */
typedef int(__cdecl* TvFormatExtractFn)(const TvExtractCallbacks* callbacks);
typedef int(__cdecl* TvExtract7zFn)(const TvExtractCallbacks* callbacks);

#ifdef __cplusplus
}
#endif
