/* The C interface between WinRAR.exe and its 7z modules. Each binary links its own static C++
   run time, so only plain C types cross a module boundary: the archive as a mapped byte range
   in, entries and messages out through callbacks.
     WinRAR.exe  -> Formats\7z.fmt   TvFormatExtract (checks the format, loads 7zxa.dll)
     7z.fmt      -> Formats\7zxa.dll TvExtract7z     (parses and decodes) */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TV_MODULE_ABI_VERSION 2u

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
} TvEntry;

typedef struct TvExtractCallbacks {
    uint32_t abi_version; /* TV_MODULE_ABI_VERSION */
    uint32_t flags;       /* TV_LIST_ONLY or 0 */
    void* context;
    /* Once, after the names are checked and before the first entry: the number of file entries
       (folders excluded) and their unpacked bytes. */
    void (*begin)(void* context, uint64_t files, uint64_t bytes);
    /* One call per entry in archive order; data is the whole file (NULL for folders). Return
       non-zero to go on, zero to stop. */
    int (*entry)(void* context, const TvEntry* entry, const uint8_t* data, uint64_t size);
    /* A failure, in English, UTF-8; entry may be NULL. */
    void (*message)(void* context, const TvEntry* entry, const char* text);
} TvExtractCallbacks;

/* Both return an exit code of the archiver (0 success, see status.h). */
typedef int(__cdecl* TvFormatExtractFn)(const uint8_t* archive, uint64_t size,
                                        const TvExtractCallbacks* callbacks);
typedef int(__cdecl* TvExtract7zFn)(const uint8_t* archive, uint64_t size,
                                    const TvExtractCallbacks* callbacks);

#ifdef __cplusplus
}
#endif
