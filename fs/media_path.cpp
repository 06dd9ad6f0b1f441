/*
 * Parses memory-card media paths and derives their side-file paths. ParseMediaPath counts slashes
 * back from the end to find where the video or picture tree starts, reads channel, date, times,
 * type and sequence from there with sscanf, and keeps everything in front as root.
 * MakeMediaSidePath puts the index or keyword tree name in place of "video" and swaps the
 * extension. ReadMediaIndexRecord decodes one frame-index record.
 */
#include "fs/media_path.h"

#include <cstdio>
#include <cstring>

#include "fs/le_bytes.h"

namespace riri {
namespace {

// The slash that begins the last `count` path elements; null when there are
// fewer, or when it is the first character (an empty root).
const char* NthSlashFromEnd(const char* path, int count)
{
    // Walks back from the end. For "/mnt/video/001/2011-03-05/08/x.tqv" with count 5, it returns
    // the slash before "video", so root becomes "/mnt".
    for (const char* p = path + std::strlen(path); p != path;) {
        --p;
        if (*p == '/' && --count == 0)
            return p == path ? nullptr : p;
    }
    return nullptr;
}

bool ParseVideoForm(MediaPathInfo& info, const char* from)
{
    int channel, year, month, day, hour_dir, sh, sm, ss, eh, em, es;
    unsigned word, sequence;
    char t0, t1;
    char ext[8] = {};
    if (std::sscanf(from,
                    "/video/%03d/%04d-%02d-%02d/%02d/%02d.%02d.%02d-%02d.%02d.%02d_%c%c--_%08X_%03u.%7s",
                    &channel, &year, &month, &day, &hour_dir, &sh, &sm, &ss, &eh, &em, &es, &t0, &t1, &word,
                    &sequence, ext) != 16)
        return false;
    info.channel = std::uint32_t(channel);
    info.start = DateTime{std::uint32_t(year), std::uint32_t(month), std::uint32_t(day), 0,
                          std::uint32_t(sh),   std::uint32_t(sm),    std::uint32_t(ss)};
    info.end = info.start;
    info.end.hour = std::uint32_t(eh);
    info.end.minute = std::uint32_t(em);
    info.end.second = std::uint32_t(es);
    // An end time earlier than the start means the recording ran past midnight. For
    // 23.50.00-00.10.00 the end moves one day on, and the duration is 1200 seconds.
    if (info.end.IsBefore(info.start))
        info.end.AddSeconds(86400);
    info.duration = std::uint32_t(info.end.SecondsSince(info.start));
    info.type[0] = t0;
    info.type[1] = t1;
    info.word = word;
    info.sequence = sequence;
    std::memcpy(info.extension, ext, sizeof ext);
    return true;
}

bool ParsePictureForm(MediaPathInfo& info, const char* from)
{
    int channel, year, month, day, hour, minute, second;
    unsigned sequence;
    char t0, t1;
    char ext[8] = {};
    if (std::sscanf(from, "/picture/%03d/%04d-%02d-%02d/%02d/%02d/%02d_%c%c--_%03u.%7s", &channel, &year,
                    &month, &day, &hour, &minute, &second, &t0, &t1, &sequence, ext) != 11)
        return false;
    info.channel = std::uint32_t(channel);
    info.start = DateTime{std::uint32_t(year), std::uint32_t(month),  std::uint32_t(day),   0,
                          std::uint32_t(hour), std::uint32_t(minute), std::uint32_t(second)};
    info.end = info.start;
    // A picture is a single moment: the end equals the start and the duration is fixed at one
    // second.
    info.duration = 1;
    info.type[0] = t0;
    info.type[1] = t1;
    info.sequence = sequence;
    std::memcpy(info.extension, ext, sizeof ext);
    return true;
}

} // namespace

bool ParseMediaPath(MediaPathInfo& info, const char* path)
{
    if (path == nullptr)
        return false;
    const bool video = std::strstr(path, "video") != nullptr;
    // A video path is cut five elements from the end (video, channel, date, hour, file), a picture
    // path six (picture, channel, date, hour, minute, file). The choice rests on "video" appearing
    // anywhere in the path, the root included.
    const char* slash = NthSlashFromEnd(path, video ? 5 : 6);
    if (slash == nullptr)
        return false;
    if (!(video ? ParseVideoForm(info, slash) : ParsePictureForm(info, slash)))
        return false;
    info.root.assign(path, slash);
    info.start.weekday = 0;
    return true;
}

bool MakeMediaSidePath(char* out, std::size_t capacity, int kind, const char* video_path, int flag)
{
    if (flag != 0 || out == nullptr || video_path == nullptr)
        return false;
    const char* tree = kind == kMediaFrameIndex ? "index" : kind == kMediaKeyword ? "keyword" : nullptr;
    const char* extension = kind == kMediaFrameIndex ? ".idx" : ".key";
    const char* video = std::strstr(video_path, "video");
    if (tree == nullptr || video == nullptr)
        return false;
    const char* after = video + 5;
    const char* dot = std::strrchr(video_path, '.');
    // The middle runs from just after "video" to the last dot. "/mnt/video/001/x.tqv" with
    // kMediaFrameIndex gives "/mnt/index/001/x.idx". Without a dot after "video", the whole rest
    // is kept and the extension is appended.
    const std::size_t middle = dot != nullptr && dot >= after ? std::size_t(dot - after) : std::strlen(after);
    const int written = std::snprintf(out, capacity, "%.*s%s%.*s%s", int(video - video_path), video_path,
                                      tree, int(middle), after, extension);
    return written >= 0 && std::size_t(written) < capacity;
}

// Reads the fields at bytes 0, 4 and 8 of a 17-byte record; the last byte is not read.
MediaIndexRecord ReadMediaIndexRecord(const std::uint8_t* record)
{
    MediaIndexRecord r;
    r.offset = load_u32(record);
    r.length = load_u32(record + 4);
    r.milliseconds = load_u64(record + 8);
    return r;
}

} // namespace riri
