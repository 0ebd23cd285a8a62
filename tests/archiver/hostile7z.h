// Hostile 7z archives, written record by record: records given twice or out of order, indices
// past what they index, and headers whose counts would need far more memory than their bytes
// justify. Each comes with the status the reader must refuse it with. A well-formed archive of
// the same parts is the control.
#pragma once

#include "craft7z.h"
#include "sevenzip.h"
#include "status.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace hostile7z {

using Bytes = std::vector<std::uint8_t>;
using tarnvik::arc::Status;

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes num(std::uint64_t x) {
    Bytes v;
    craft7z::number(v, x);
    return v;
}

// A file property: id, size, bytes.
inline Bytes property(std::uint8_t id, const Bytes& body) {
    return cat({{id}, num(body.size()), body});
}

// An archive with the packed bytes after the signature header and then the header itself.
inline Bytes wrap(const std::string& packed, const Bytes& header) {
    Bytes out{'7', 'z', 0xBC, 0xAF, 0x27, 0x1C, 0, 4};
    Bytes start;
    craft7z::le(start, packed.size(), 8);
    craft7z::le(start, header.size(), 8);
    craft7z::le(start, tarnvik::arc::crc32(header.data(), header.size()), 4);
    craft7z::le(out, tarnvik::arc::crc32(start.data(), start.size()), 4);
    out.insert(out.end(), start.begin(), start.end());
    out.insert(out.end(), packed.begin(), packed.end());
    out.insert(out.end(), header.begin(), header.end());
    return out;
}

// ---- the parts of a small archive: "alpha" and "beta", stored ------------------------------

const std::string kPacked = "alphabeta";

// Pack info for packed streams of the given sizes, starting at the first packed byte.
inline Bytes pack_info(std::initializer_list<std::uint64_t> sizes) {
    Bytes v = cat({{0x06}, num(0), num(sizes.size()), {0x09}});
    for (std::uint64_t s : sizes)
        craft7z::number(v, s);
    v.push_back(0x00);
    return v;
}

// Unpack info: one stored folder per size.
inline Bytes unpack_info(std::initializer_list<std::uint64_t> sizes) {
    Bytes v = cat({{0x07, 0x0B}, num(sizes.size()), {0x00}});
    for (std::size_t i = 0; i < sizes.size(); ++i)
        v.insert(v.end(), {0x01, 0x01, 0x00}); // one coder, id of one byte, copy
    v.push_back(0x0C);
    for (std::uint64_t s : sizes)
        craft7z::number(v, s);
    v.push_back(0x00);
    return v;
}

// Substreams: the one stored folder of 9 bytes holds "alpha" and "beta", with their CRCs.
inline Bytes substreams_two_files() {
    Bytes v = cat({{0x08, 0x0D}, num(2), {0x09}, num(5), {0x0A, 0x01}});
    craft7z::le(v, tarnvik::arc::crc32(reinterpret_cast<const std::uint8_t*>("alpha"), 5), 4);
    craft7z::le(v, tarnvik::arc::crc32(reinterpret_cast<const std::uint8_t*>("beta"), 4), 4);
    v.push_back(0x00);
    return v;
}

inline Bytes names(std::initializer_list<const char*> list) {
    Bytes body{0x00};
    for (const char* n : list) {
        for (const char* c = n; *c; ++c)
            craft7z::le(body, std::uint8_t(*c), 2);
        craft7z::le(body, 0, 2);
    }
    return property(0x11, body);
}

inline Bytes bit_property(std::uint8_t id, const std::vector<bool>& b) {
    Bytes body;
    craft7z::bits(body, b);
    return property(id, body);
}

// Modification times or attributes, all defined.
inline Bytes all_defined(std::uint8_t id, std::size_t count, int bytes_each) {
    Bytes body{0x01, 0x00};
    for (std::size_t i = 0; i < count; ++i)
        craft7z::le(body, 0x01D0000000000000ull + i, bytes_each);
    return property(id, body);
}

inline Bytes mtimes(std::size_t n) {
    return all_defined(0x14, n, 8);
}
inline Bytes attributes(std::size_t n) {
    return all_defined(0x15, n, 4);
}

inline Bytes header(const Bytes& streams, const Bytes& files) {
    return cat({{0x01, 0x04}, streams, {0x00, 0x05}, files, {0x00, 0x00}});
}

inline Bytes two_files(std::initializer_list<Bytes> props) {
    Bytes v = num(2);
    for (const Bytes& p : props)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

inline Bytes good_streams() {
    return cat({pack_info({9}), unpack_info({9}), substreams_two_files()});
}

// Three files, the last one empty: "a.txt", "b.txt", "c.txt".
inline Bytes three_files(std::initializer_list<Bytes> props) {
    Bytes v = num(3);
    for (const Bytes& p : props)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

struct Case {
    const char* name;
    Bytes archive;
    Status status;
};

// Substreams of the one 9-byte folder: three files of 5 bytes, of `second` bytes, and of what
// remains, so a second size past the folder's end can make the sum wrap back into it.
inline Bytes substreams_three_sizes(std::uint64_t second) {
    Bytes v = cat({{0x08, 0x0D}, num(3), {0x09}, num(5), num(second), {0x0A, 0x01}});
    for (int i = 0; i < 3; ++i)
        craft7z::le(v, 0, 4);
    v.push_back(0x00);
    return v;
}

// One stored folder of 9 bytes whose own CRC is that of crc_of, holding two files of 5 and 4
// bytes without CRCs of their own: only the folder's CRC can tell that the data is wrong. With
// file_crcs, the files have theirs too, those of "alpha" and "beta".
inline Bytes folder_crc_only_streams(const std::string& crc_of, bool file_crcs = false) {
    Bytes v = cat({pack_info({9}),
                   {0x07, 0x0B},
                   num(1),
                   {0x00, 0x01, 0x01, 0x00, 0x0C},
                   num(9),
                   {0x0A, 0x01}});
    craft7z::le(
        v, tarnvik::arc::crc32(reinterpret_cast<const std::uint8_t*>(crc_of.data()), crc_of.size()),
        4);
    v = cat({v, {0x00}, {0x08, 0x0D}, num(2), {0x09}, num(5)});
    if (file_crcs) {
        v = cat({v, {0x0A, 0x01}});
        craft7z::le(v, tarnvik::arc::crc32(reinterpret_cast<const std::uint8_t*>("alpha"), 5), 4);
        craft7z::le(v, tarnvik::arc::crc32(reinterpret_cast<const std::uint8_t*>("beta"), 4), 4);
    }
    return cat({v, {0x00}});
}

// Streams info of one folder whose coders (all copy) have the given numbers of in and out
// streams: each out stream after the first bound to an in stream, the in streams left over fed
// by packed streams (the first holds "alphabeta", the others are empty), the folder's output
// (out stream 0) of 9 bytes holding "alpha" and "beta".
inline Bytes coders_streams(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& coders) {
    std::uint64_t total_in = 0, total_out = 0;
    Bytes folder = num(coders.size());
    for (const auto& [in, out] : coders) {
        if (in == 1 && out == 1)
            folder = cat({folder, {0x01, 0x00}});
        else
            folder = cat({folder, {0x11, 0x00}, num(in), num(out)});
        total_in += in;
        total_out += out;
    }
    for (std::uint64_t k = 1; k < total_out; ++k)
        folder = cat({folder, num(k - 1), num(k)});
    const std::uint64_t packed = total_in + 1 - total_out;
    if (packed > 1)
        for (std::uint64_t i = total_out - 1; i < total_in; ++i)
            folder = cat({folder, num(i)});
    Bytes pack = cat({{0x06}, num(0), num(packed), {0x09}, num(9)});
    for (std::uint64_t i = 1; i < packed; ++i)
        pack = cat({pack, num(0)});
    pack.push_back(0x00);
    Bytes unpack = cat({{0x07, 0x0B}, num(1), {0x00}, folder, {0x0C}});
    for (std::uint64_t i = 0; i < total_out; ++i)
        unpack = cat({unpack, num(9)});
    unpack.push_back(0x00);
    return cat({pack, unpack, substreams_two_files()});
}

// Streams info of one folder of coders copy coders chained by the given bind pairs (in index,
// out index), its one packed stream "alphabeta" holding "alpha" and "beta".
inline Bytes bound_streams(std::size_t coders,
                           const std::vector<std::pair<std::uint64_t, std::uint64_t>>& binds) {
    Bytes unpack = cat({{0x07, 0x0B}, num(1), {0x00}, num(coders)});
    for (std::size_t i = 0; i < coders; ++i)
        unpack = cat({unpack, {0x01, 0x00}});
    for (const auto& [in, out] : binds)
        unpack = cat({unpack, num(in), num(out)});
    unpack.push_back(0x0C);
    for (std::size_t i = 0; i < coders; ++i)
        unpack = cat({unpack, num(9)});
    unpack.push_back(0x00);
    return cat({pack_info({9}), unpack, substreams_two_files()});
}

// Archives every reader must refuse (or, the first two, accept), made without any encoder.
inline std::vector<Case> plain_cases() {
    const Bytes ab = names({"a.txt", "b.txt"});
    const Bytes abc = names({"a.txt", "b.txt", "c.txt"});
    const Bytes empty_c = bit_property(0x0E, {false, false, true});
    const Bytes c_is_file = bit_property(0x0F, {true});
    const Bytes padding = property(0x19, {0x00, 0x00});
    std::vector<Case> cases = {
        {"well-formed", wrap(kPacked, header(good_streams(), two_files({ab, mtimes(2)}))),
         Status::ok},
        {"padding-twice",
         wrap(kPacked, header(good_streams(), two_files({padding, ab, padding, attributes(2)}))),
         Status::ok},
        {"pack-info-twice",
         wrap(kPacked, header(cat({pack_info({9}), pack_info({9}), unpack_info({9}),
                                   substreams_two_files()}),
                              two_files({ab}))),
         Status::data_error},
        {"unpack-info-twice",
         // The second folder record binds an out stream its one coder does not have: read
         // over the first, the coders and binds of both would mix.
         wrap(kPacked, header(cat({pack_info({9, 0}),
                                   unpack_info({9}),
                                   {0x07, 0x0B, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x0C,
                                    0x09, 0x09, 0x00},
                                   substreams_two_files()}),
                              two_files({ab}))),
         Status::data_error},
        {"fewer-folders-after-substreams",
         wrap(kPacked, header(cat({pack_info({5, 4}),
                                   unpack_info({5, 4}),
                                   {0x08, 0x00},
                                   {0x07, 0x0B, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x0C,
                                    0x05, 0x05, 0x00}}),
                              two_files({ab}))),
         Status::data_error},
        {"substreams-twice",
         wrap(kPacked, header(cat({good_streams(), substreams_two_files()}), two_files({ab}))),
         Status::data_error},
        {"names-twice", wrap(kPacked, header(good_streams(), two_files({ab, ab}))),
         Status::data_error},
        {"mtimes-twice",
         wrap(kPacked, header(good_streams(), two_files({ab, mtimes(2), mtimes(2)}))),
         Status::data_error},
        {"attributes-twice",
         wrap(kPacked, header(good_streams(), two_files({ab, attributes(2), attributes(2)}))),
         Status::data_error},
        {"empty-stream-twice",
         wrap(kPacked,
              header(good_streams(),
                     three_files({empty_c, c_is_file,
                                  bit_property(0x0E, {true, true, true, true, true, true, true}),
                                  abc}))),
         Status::data_error},
        {"empty-stream-twice-same-bits",
         wrap(kPacked, header(good_streams(), three_files({empty_c, empty_c, c_is_file, abc}))),
         Status::data_error},
        {"substream-sizes-wrapping",
         // 5 + (2^64 - 2) wraps to 3, which a careless check finds within the 9 bytes.
         wrap(kPacked, header(cat({pack_info({9}), unpack_info({9}),
                                   substreams_three_sizes(~std::uint64_t(0) - 1)}),
                              three_files({abc}))),
         Status::data_error},
        {"empty-file-before-empty-stream",
         wrap(kPacked, header(good_streams(), three_files({c_is_file, empty_c, abc}))),
         Status::data_error},
        {"pack-info-with-crcs",
         wrap(kPacked, header(cat({{0x06},
                                   num(0),
                                   num(1),
                                   {0x09},
                                   num(9),
                                   {0x0A, 0x01},
                                   {0x00, 0x00, 0x00, 0x00, 0x00},
                                   unpack_info({9}),
                                   substreams_two_files()}),
                              two_files({ab}))),
         Status::ok},
        {"pack-info-unknown-property",
         wrap(kPacked, header(cat({{0x06},
                                   num(0),
                                   num(1),
                                   {0x09},
                                   num(9),
                                   {0x0B, 0x01},
                                   {0x00, 0x00, 0x00, 0x00, 0x00},
                                   unpack_info({9}),
                                   substreams_two_files()}),
                              two_files({ab}))),
         Status::data_error},
        {"pack-info-unknown-property-where-its-end-should-be",
         wrap(kPacked, header(cat({{0x06},
                                   num(0),
                                   num(1),
                                   {0x09},
                                   num(9),
                                   {0x0B},
                                   unpack_info({9}),
                                   substreams_two_files()}),
                              two_files({ab}))),
         Status::data_error},
        {"bind-of-an-in-stream-past-the-coders",
         wrap(kPacked, header(bound_streams(2, {{2, 1}}), two_files({ab}))), Status::data_error},
        {"bind-of-an-out-stream-past-the-coders",
         wrap(kPacked, header(bound_streams(2, {{0, 2}}), two_files({ab}))), Status::data_error},
        {"one-in-stream-bound-twice",
         wrap(kPacked, header(bound_streams(3, {{0, 1}, {0, 2}}), two_files({ab}))),
         Status::data_error},
        // The second and third coders feed each other and the first alone makes the output:
        // only the repeated out stream is wrong.
        {"one-out-stream-bound-twice",
         wrap(kPacked, header(bound_streams(3, {{1, 2}, {2, 2}}), two_files({ab}))),
         Status::data_error},
        {"files-without-names", wrap(kPacked, header(good_streams(), two_files({mtimes(2)}))),
         Status::data_error},
        {"names-property-without-bytes",
         wrap(kPacked, header(good_streams(), two_files({property(0x11, {})}))),
         Status::data_error},
        {"mtimes-longer-than-their-property",
         wrap(kPacked, header(good_streams(), two_files({ab, property(0x14, {0x01, 0x00, 0x07})}))),
         Status::data_error},
    };
    // Three million files without names or data: a 6 MB header whose entries would take
    // hundreds of megabytes.
    const std::size_t many = 3000000;
    Bytes files = cat({num(many), bit_property(0x0E, std::vector<bool>(many, true))});
    Bytes name_body(1 + 2 * many, 0);
    files = cat({files, property(0x11, name_body)});
    cases.push_back({"three-million-nameless-files",
                     wrap("", cat({{0x01, 0x05}, files, {0x00, 0x00}})), Status::limit_exceeded});
    return cases;
}

// The decoded header of the next case: count files without names or data.
inline Bytes nameless_files_header(std::size_t count) {
    Bytes files = cat({num(count), bit_property(0x0E, std::vector<bool>(count, true))});
    Bytes name_body(1 + 2 * count, 0);
    return cat({{0x01, 0x05}, files, property(0x11, name_body), {0x00, 0x00}});
}

// An encoded header: the header is the output of one LZMA coder (props: the five property
// bytes; stream: the raw LZMA data) unpacking to unpacked bytes.
inline Bytes lzma_encoded_header(const Bytes& props, const Bytes& stream, std::uint64_t unpacked) {
    const Bytes streams = cat({pack_info({stream.size()}),
                               cat({{0x07, 0x0B, 0x01, 0x00, 0x01, 0x23, 0x03, 0x01, 0x01},
                                    num(props.size()),
                                    props,
                                    {0x0C},
                                    num(unpacked),
                                    {0x00}}),
                               {0x00}});
    return wrap(std::string(stream.begin(), stream.end()), cat({{0x17}, streams}));
}

// The same, with the LZMA stream made by 7zz (in a stored-header 7z archive written in dir,
// whose one folder is taken apart). Empty when 7zz fails.
inline Bytes lzma_encoded_header_by_7zz(const Bytes& header, std::uint64_t announced,
                                        const std::string& dir) {
    const std::string bin = dir + "/header.bin", arc = dir + "/header.7z";
    std::ofstream(bin, std::ios::binary)
        .write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    std::remove(arc.c_str());
    const std::string cmd = "7zz a -bd -bso0 -bsp0 -t7z -m0=LZMA:d=1m -mx=1 -mmt=1 -mhc=off '" +
                            arc + "' '" + bin + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        return {};
    std::ifstream f(arc, std::ios::binary);
    const Bytes made{std::istreambuf_iterator<char>(f), {}};
    tarnvik::arc::SevenZipArchive a;
    std::string error;
    if (tarnvik::arc::sevenzip_open({made.data(), made.size()}, {}, a, error) != Status::ok ||
        a.folders.size() != 1 || a.folders[0].chain.size() != 1)
        return {};
    const tarnvik::arc::SevenZipFolder& folder = a.folders[0];
    const Bytes stream(made.begin() + std::ptrdiff_t(folder.pack_offset),
                       made.begin() + std::ptrdiff_t(folder.pack_offset + folder.pack_size));
    return lzma_encoded_header(folder.chain[0].props, stream, announced);
}

} // namespace hostile7z
