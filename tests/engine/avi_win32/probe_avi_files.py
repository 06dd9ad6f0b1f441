#!/usr/bin/env python3
"""Reads the AVI files a Wine test wrote with ffprobe and checks their
streams: codec, fourcc, picture size, frame count and the PCM sound, one
sound chunk per picture; and that the re-encoded pictures look like the
source pictures scaled by ffmpeg. Without expectations on the command line
it checks the AVI writer test's files; each argument after the folder,
name:codec:fourcc:width:height:frames:sound (sound 0 or 1), replaces them."""
import json
import subprocess
import sys

# file: (codec, fourcc, width, height, frames, has sound)
EXPECTED = {
    "copy_h264.avi": ("h264", "h264", 352, 288, 12, True),
    "copy_mpeg4.avi": ("mpeg4", "XVID", 352, 288, 12, True),
    "split_first.avi": ("h264", "h264", 352, 288, 12, True),
    "split_second.avi": ("h264", "h264", 704, 576, 6, True),
    "refused_split.avi": ("h264", "h264", 352, 288, 12, True),
    "resized.avi": ("mpeg4", "XVID", 352, 288, 8, True),
}


def probe(path):
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-count_frames", "-count_packets", "-show_entries",
         "stream=codec_type,codec_name,codec_tag_string,width,height,nb_read_frames,"
         "nb_read_packets,sample_rate,channels", "-of", "json", path],
        check=True, capture_output=True, text=True).stdout
    return json.loads(out)["streams"]


def check(folder, name, expected):
    codec, tag, width, height, frames, has_sound = expected
    streams = probe(f"{folder}/{name}")
    video = [s for s in streams if s["codec_type"] == "video"]
    audio = [s for s in streams if s["codec_type"] == "audio"]
    found = []
    if len(video) != 1:
        return [f"{name}: {len(video)} video streams"]
    v = video[0]
    actual = (v["codec_name"], v["codec_tag_string"], v["width"], v["height"], int(v["nb_read_frames"]))
    if actual != (codec, tag, width, height, frames):
        found.append(f"{name}: video {actual}, expected {(codec, tag, width, height, frames)}")
    if has_sound:
        sound = [(a["codec_name"], a["sample_rate"], a["channels"], int(a["nb_read_packets"])) for a in audio]
        if sound != [("pcm_s16le", "8000", 1, frames)]:
            found.append(f"{name}: sound {sound}")
    return found


def raw_picture(arguments):
    return subprocess.run(["ffmpeg", "-v", "error"] + arguments + ["-frames:v", "1", "-f", "rawvideo",
                          "-pix_fmt", "yuv420p", "-"], check=True, capture_output=True).stdout


def check_resized_pictures(folder):
    encoded = raw_picture(["-i", f"{folder}/resized.avi"])
    reference = raw_picture(["-f", "rawvideo", "-pixel_format", "yuv420p", "-video_size", "704x576",
                             "-i", f"{folder}/d1.yuv", "-vf", "scale=352:288"])
    luma = 352 * 288
    if len(encoded) < luma or len(reference) < luma:
        return [f"resized.avi: pictures of {len(encoded)} and {len(reference)} bytes"]
    difference = sum(abs(a - b) for a, b in zip(encoded[:luma], reference[:luma])) / luma
    return [f"resized.avi: mean luma difference {difference:.1f}"] if difference > 8 else []


def parse_expectation(text):
    name, codec, tag, width, height, frames, sound = text.split(":")
    return name, (codec, tag, int(width), int(height), int(frames), sound == "1")


def main():
    folder = sys.argv[1]
    expected = dict(parse_expectation(a) for a in sys.argv[2:]) or EXPECTED
    problems = []
    for name, streams in expected.items():
        problems += check(folder, name, streams)
    if "resized.avi" in expected:
        problems += check_resized_pictures(folder)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
