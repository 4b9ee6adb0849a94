#!/usr/bin/env python3
"""Writes the small seed corpora of the reader harnesses: named valid and malformed inputs.
The files are committed; rerun only to change the set (ffmpeg makes the compressed seeds).
Findings of fuzz runs are added by hand as corpus/<harness>/crash-<what>."""
import math
import os
import struct
import subprocess
import tempfile

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')


def put(harness, name, data):
    folder = os.path.join(HERE, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('latin-1'))


def wav(tag=1, channels=1, rate=8000, bits=16, data=None, data_size=None, extra_fmt=b''):
    data = data if data is not None else b''.join(
        struct.pack('<h', int(8000 * math.sin(i / 5))) for i in range(64))
    align = max(1, channels * bits // 8)
    fmt = struct.pack('<HHIIHH', tag, channels, rate & 0xFFFFFFFF, (rate * align) & 0xFFFFFFFF, align, bits) + extra_fmt
    size = len(data) if data_size is None else data_size
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', size) + data
    return b'RIFF' + struct.pack('<I', len(body)) + body


def encoded(ext, args):
    with tempfile.TemporaryDirectory() as d:
        src, out = os.path.join(d, 'in.wav'), os.path.join(d, 'out.' + ext)
        with open(src, 'wb') as f:
            f.write(wav(rate=8000, data=b''.join(struct.pack('<h', int(8000 * math.sin(i / 5))) for i in range(2400))))
        subprocess.run(['ffmpeg', '-v', 'error', '-y', '-i', src] + args + [out], check=True)
        with open(out, 'rb') as f:
            return f.read()


def decoder():
    put('decoder', 'pcm16.wav', wav())
    put('decoder', 'cut.wav', wav()[:60])
    put('decoder', 'oversized-data.wav', wav(data_size=1 << 30))
    put('decoder', 'zero-data-size.wav', wav(data_size=0))
    put('decoder', 'tag-says-mp3.wav', wav(tag=0x55))
    put('decoder', 'no-channels.wav', wav(channels=0))
    put('decoder', '200-channels.wav', wav(channels=200))
    put('decoder', 'negative-rate.wav', wav(rate=-4096))
    put('decoder', 'float.wav', wav(tag=3, bits=32, data=struct.pack('<16f', *[math.sin(i) for i in range(16)])))
    put('decoder', 'text.txt', 'eggs, milk, bread\n' * 20)
    mp3 = encoded('mp3', ['-c:a', 'libmp3lame', '-b:a', '32k'])
    put('decoder', 'tone.mp3', mp3)
    put('decoder', 'huge-id3.mp3', b'ID3\x04\x00\x00\x7f\x7f\x7f\x7f' + mp3)
    put('decoder', 'cut.mp3', mp3[:len(mp3) // 2])
    flac = encoded('flac', [])
    put('decoder', 'tone.flac', flac)
    put('decoder', 'garbled.flac', flac[:len(flac) // 2] + bytes(range(256)) + flac[len(flac) // 2 + 256:])
    put('decoder', 'tone.ogg', encoded('ogg', ['-c:a', 'libvorbis', '-q:a', '0']))
    put('decoder', 'tone.m4a', encoded('m4a', ['-c:a', 'aac', '-b:a', '24k', '-movflags', '+faststart']))


def wavimage():
    put('wavimage', 'pcm16.wav', wav())
    put('wavimage', 'pcm8.wav', wav(bits=8, data=bytes(range(0, 256, 4))))
    put('wavimage', 'pcm24-stereo.wav', wav(channels=2, bits=24, data=bytes(range(48))))
    put('wavimage', 'float64.wav', wav(tag=3, bits=64, data=struct.pack('<4d', 0.5, -0.5, 2.0, -1e300)))
    ext = struct.pack('<HHI', 22, 16, 3) + b'\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71'
    put('wavimage', 'extensible.wav', wav(tag=0xFFFE, channels=2, extra_fmt=ext))
    put('wavimage', 'data-too-long.wav', wav(data_size=0xFFFFFFF0))
    put('wavimage', 'odd-chunk.wav', b'RIFF\x40\x00\x00\x00WAVEjunk\x03\x00\x00\x00abc\x00' + wav()[12:])
    put('wavimage', 'no-fmt.wav', b'RIFF\x10\x00\x00\x00WAVEdata\x04\x00\x00\x00abcd')
    put('wavimage', 'zero-align.wav', wav(channels=0, bits=0))


START = ('\r\nName = Start\r\npFIndex = 2\r\npEcho = 1\r\npEchoMul = 7\r\npStagger = 0\r\npRamp = 0\r\n'
         'pRampFrac = .14\r\npReverse = 0\r\npAmp = .7019257\r\npFreq = 300\r\npDuration = 2\r\n'
         'pSampleRate = 4\r\npAbs = 0\r\npRepeat = 0\r\npRepeatMul = 2\r\npBitnum = 0\r\n')


def genpresets():
    put('genpresets', 'start.txt', START)
    put('genpresets', 'two-with-comments.txt', "' a comment\r\n" + START + '\n\n\n' + START.replace('Start', '2'))
    put('genpresets', 'short.txt', '\r\nName = Short\r\npFIndex = 3\r\n')
    put('genpresets', 'out-of-range.txt', START.replace('pFIndex = 2', 'pFIndex = 99').replace('pFreq = 300', 'pFreq = -1e39'))
    put('genpresets', 'exponents.txt', START.replace('.7019257', '3.051851E-05').replace('pDuration = 2', 'pDuration = 1e+308'))
    put('genpresets', 'lf-only.txt', START.replace('\r\n', '\n'))


def editorsettings():
    put('editorsettings', 'history.dat', 'C:\\Music\\a.wav\r\n/home/u/b.mp3\r\n\r\n')
    put('editorsettings', 'view.dat', ' 0 \r\nTrue\r\nFalse\r\n 3 \r\n-1 \r\n')
    put('editorsettings', 'mixed-ends.dat', 'one\rtwo\nthree\r\n\r\r\nfour')
    put('editorsettings', 'numbers.dat', ' 2147483648 \r\n1e9999\r\n-0.5\r\n 2.5 \r\nx\r\n')


def effectpreset():
    put('effectpreset', 'three.txt', ' 50 \r\n 30 \r\n-40 \r\n')
    put('effectpreset', 'huge.txt', ' 99999999999 \r\n 1 \r\n')
    put('effectpreset', 'exponent.txt', ' 1.5e3 \r\n\t\n -2.5 \r\n+7\r')
    put('effectpreset', 'lf-only.txt', ' 1 \n 2 \n 3 \n')


def settingsjson():
    put('settingsjson', 'store.json', '{"keys": {"SOFTWARE\\\\Fuzz\\\\Config": {"Name": {"type": 1, "data": "y"}}}}')
    put('settingsjson', 'broken.json', '{"keys": {"a": ')
    put('settingsjson', 'keys-not-object.json', '{"keys": [1, 2, 3]}')
    put('settingsjson', 'deep.json', '[' * 200 + ']' * 200)
    put('settingsjson', 'wrong-types.json', '{"keys": {"SOFTWARE\\\\Fuzz\\\\Config": {"Name": {"type": "x", "data": 5}}}}')


def rtf():
    put('rtf', 'simple.rtf', '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World\\tab!}')
    put('rtf', 'unicode.rtf', '{\\rtf1\\uc1\\u-3913?\\u8364?\\\'80\\\'zz}')
    put('rtf', 'bin.rtf', '{\\rtf1 a\\bin99999999999 b}')
    put('rtf', 'unbalanced.rtf', '{\\rtf1 {{{ text }}}}}}} \\')
    put('rtf', 'plain.txt', b'caf\xe9 \x80 plain\r\nline')


if __name__ == '__main__':
    decoder()
    wavimage()
    genpresets()
    editorsettings()
    effectpreset()
    settingsjson()
    rtf()
