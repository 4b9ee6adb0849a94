#!/usr/bin/env python3
"""Writes the small seed corpus of the ID3 fuzz harnesses: named valid and malformed files.
The files are committed; rerun only to change the set."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')


def safe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame(fid, body, version=3, fmt=0, plain=False):
    size = safe(len(body)) if version == 4 and not plain else struct.pack('>I', len(body))
    return fid + size + b'\0' + bytes([fmt]) + body


def frame22(fid, body):
    return fid + struct.pack('>I', len(body))[1:] + body


def tag(version, frames, padding=0, flags=0, size=None):
    body = frames + b'\0' * padding
    head = b'ID3' + bytes([version, 0, flags]) + (size if size is not None else safe(len(body)))
    out = head + body
    if version == 4 and flags & 0x10:
        out += b'3DI' + head[3:]
    return out


def v1(track=5, genre=17, b125=0):
    t = bytearray(128)
    t[0:3] = b'TAG'
    t[3:8] = b'Title'
    t[33:39] = b'Artist'
    t[93:97] = b'1999'
    t[97:104] = b'comment'
    t[125], t[126], t[127] = b125, track, genre
    return bytes(t)


AUDIO = bytes((i * 37) & 0xFF for i in range(300))
T = lambda text: b'\0' + text

FILES = {
    'id3v1': {
        'v10.mp3': AUDIO + v1(track=0),
        'v11-track.mp3': AUDIO + v1(),
        'exact-128.tag': v1(),
        'comment-to-126.mp3': AUDIO + v1(track=0, b125=ord('x')),
        'genre-200.mp3': AUDIO + v1(genre=200),
        'short.bin': b'TAG\0\0',
        'empty.bin': b'',
    },
    'id3v2': {
        'v22-pic-lnk-crm.id3': tag(2, frame22(b'TT2', T(b'title')) + frame22(b'PIC', b'\0JPG\3d\0data')
                                  + frame22(b'CRM', b'own\0x') + frame22(b'LNK', b'TT2url')
                                  + frame22(b'XYZ', b'zz') + frame22(b'PIC', b'\0P'), 20) + AUDIO,
        'v23-unsync-ext.id3': tag(3, struct.pack('>I', 6) + b'\0' * 6 + b'TIT2' + struct.pack('>I', 4)
                                  + b'\0\0\0a\xFF\0b', 10, 0xC0) + AUDIO,
        'v24-footer-appended.mp3': AUDIO + tag(4, frame(b'TIT2', T(b'end'), 4), 0, 0x10) + v1(),
        'v24-plain-sizes.id3': tag(4, frame(b'TIT2', T(b't' * 200), 4, plain=True)
                                   + frame(b'TPE1', T(b'a'), 4, plain=True), 30) + AUDIO,
        'v24-update-seek.id3': tag(4, frame(b'TPE1', T(b'A'), 4) + frame(b'SEEK', struct.pack('>I', 0), 4))
                               + tag(4, safe(6) + b'\x01\x40' + frame(b'TALB', T(b'C'), 4), 0, 0x40) + AUDIO,
        'seek-chain.id3': b''.join(tag(4, frame(b'SEEK', struct.pack('>I', 0), 4)) for _ in range(80)),
        'seek-far.id3': tag(4, frame(b'SEEK', b'\xFF\xFF\xFF\xFF', 4)) + AUDIO,
        'huge-size.id3': b'ID3\3\0\0\xFF\xFF\xFF\xFF' + frame(b'TIT2', T(b'big')) + AUDIO,
        'zero-size.id3': b'ID3\4\0\0\0\0\0\0' + AUDIO,
        'frame-past-tag.id3': tag(3, frame(b'TIT2', T(b'ok')) + b'TPE1' + struct.pack('>I', 0x7FFFFFFF) + b'\0\0x'),
        'ext-header-huge.id3': tag(4, b'\x7F\x7F\x7F\x7F\x01\x40' + frame(b'TIT2', T(b'x'), 4), 0, 0x40) + AUDIO,
        'truncated.id3': tag(3, frame(b'TIT2', T(b'cut here')), 100)[:25],
        'compressed-encrypted.id3': tag(3, frame(b'TALB', T(b'z'), 3, 0x80) + frame(b'TIT2', T(b'e'), 3, 0x40)
                                        + frame(b'TPE1', b'\x01' + T(b'g'), 3, 0x20)) + AUDIO,
        'dli-unsync-v24.id3': tag(4, frame(b'TIT2', safe(4) + b'\0a\xFF\0b', 4, 0x03)
                                  + frame(b'TPE1', b'\0', 4, 0x41) + frame(b'TDOR', b'\1\xFF\xFE2\x000\x001\x001\x00', 4)
                                  + frame(b'TIPL', T(b'x'), 4)) + AUDIO,
        'v5.id3': tag(5, frame(b'TIT2', T(b'x'))) + AUDIO,
        'utf16-comm.id3': tag(3, frame(b'COMM', b'\1eng\xFF\xFE\0\0\xFF\xFEh\0i\0')
                              + frame(b'COMM', b'\1eng\xFF\xFEd\0')  # no terminator at all
                              + frame(b'WXXX', b'\2\0d\0\0http://x')) + AUDIO,
        'only-header.id3': b'ID3',
        'empty.bin': b'',
    },
    'mpeg': {
        'cbr-after-tag.mp3': tag(3, b'', 2048) + b'\xFF\xFB\x90\x44' + b'\0' * 400,
        'xing.mp3': b'\xFF\xFB\x90\x44' + b'\0' * 32 + b'Xing\0\0\0\3' + struct.pack('>II', 8000, 3000000) + b'\0' * 200,
        'info-mono-mpeg2.mp3': b'\xFF\xF3\x80\xC0' + b'\0' * 9 + b'Info\0\0\0\3' + struct.pack('>II', 10, 2000) + b'\0' * 100,
        'vbri.mp3': b'\xFF\xFB\x90\x44' + b'\0' * 32 + b'VBRI' + b'\0' * 6 + struct.pack('>II', 3000000, 8000) + b'\0' * 100,
        'xing-huge-counts.mp3': b'\xFF\xE3\x98\x00' + b'\0' * 17 + b'Xing\0\0\0\3' + b'\xFF' * 4 + b'\0\0\0\1' + b'\0' * 50,
        'reserved-layer.mp3': b'\xFF\xE0\x90\x44' + b'\0' * 100,
        'reserved-version.mp3': b'\xFF\xE8\x90\x44' + b'\0' * 100,
        'free-bitrate.mp3': b'\xFF\xFB\x00\x44' + b'\0' * 100,
        'bad-rate-xing.mp3': b'\xFF\xFB\x9C\x44' + b'\0' * 32 + b'Xing\0\0\0\3' + struct.pack('>II', 100, 10000),
        'no-sync.bin': b'\x7F' * 3000,
        'sync-at-end.bin': b'\0' * 100 + b'\xFF\xFB\x90',
        'tiny.bin': b'\xFF\xFB',
        'tag-size-beyond-file.mp3': b'ID3\4\0\0\x7F\x7F\x7F\x7F' + b'\xFF\xFB\x90\x44' + b'\0' * 50,
        'v1-only.bin': v1(),
    },
}

for folder, files in FILES.items():
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(HERE, folder, name), 'wb') as f:
            f.write(data)
