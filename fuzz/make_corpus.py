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


def encoded(ext, args, samples=2400):
    with tempfile.TemporaryDirectory() as d:
        src, out = os.path.join(d, 'in.wav'), os.path.join(d, 'out.' + ext)
        with open(src, 'wb') as f:
            f.write(wav(rate=8000, data=b''.join(struct.pack('<h', int(8000 * math.sin(i / 5))) for i in range(samples))))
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
    # Runs of frames behind a Xing/Info frame, and tags in front of FLAC: the lengths a list reads
    # from the header alone.
    put('decoder', 'xing-vbr-22k-mono.mp3', encoded('mp3', ['-c:a', 'libmp3lame', '-q:a', '6', '-ar', '22050'], 4800))
    put('decoder', 'info-mpeg25-8k.mp3', encoded('mp3', ['-c:a', 'libmp3lame', '-b:a', '8k'], 9600))
    title = b'\x00Tagged'
    frame = b'TIT2' + struct.pack('>I', len(title)) + b'\x00\x00' + title
    put('decoder', 'id3-before.flac', b'ID3\x03\x00\x00' + bytes([0, 0, 0, len(frame)]) + frame + flac)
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


def playlist():
    put('playlist', 'extended.m3u', '#EXTM3U\r\n#EXTINF:123,Artist - Title\r\n/music/a.mp3\r\n#EXTINF:-1,\r\nb.ogg\r\n')
    put('playlist', 'plain.m3u', 'sub/c.wav\nhttp://example.com/stream.mp3\nfile:///music/d%20e.flac\nC:\\Music\\f.wma\n\n# note\n')
    put('playlist', 'list.pls', '[playlist]\nFile2=/music/b.mp3\nTitle1=One\nFile1=../a.mp3\nLength1=61.5\nLength2=x\nNumberOfEntries=2\n')
    put('playlist', 'cr-only-1252.m3u', b'#EXTINF:5,caf\xe9\r/m\xfasica/g.mp3\rsmb://host/share/h.mp3\r')
    put('playlist', 'binary.m3u', b'/a.mp3\n\x00\x01\x02')
    put('playlist', 'pls-numbers.pls', '[Playlist]\nFile99999999999=/x.mp3\nFile-1=/y.mp3\nFile0 = /z.mp3\nTitle0=\n')


def plenviclist():
    put('plenviclist', 'list.lst', '/music/a.mp3\r\n/music/b.ogg\r\n')
    put('plenviclist', 'mixed-ends.lst', 'one\rtwo\nthree\r\n\r\r\nfour')
    put('plenviclist', 'latin1.lst', b'/m\xfasica/caf\xe9.mp3\r\n/ok/\xc3\xa9.mp3\r\n')
    put('plenviclist', 'empty-lines.lst', '\r\n\r\n\r\n')


def plenvicpresets():
    put('plenvicpresets', 'PVX.dat', '"Live Room",-6,-3,0,0,2,4,6\r\n"Flat",0,0,0,0,0,0,0\r\n')
    put('plenvicpresets', 'odd-records.dat', 'Unquoted,1,2,3,4,5,6,7\n "Blanks" , 1, 2,3,4,5,6,7\n"Short",1,2\n"Big",99,-99,1e9,x,5,6,7\n"open,1,2\n')
    put('plenvicpresets', 'latin1.dat', b'"Caf\xe9",1,1,1,1,1,1,1\r\n"\xc3\xa9t\xc3\xa9",2,2,2,2,2,2,2\r\n')
    put('plenvicpresets', 'quotes.dat', 'a"b,1,2,3,4,5,6,7\r\n"",0,0,0,0,0,0,0\r\n')


XMCD = ('# xmcd\r\n#\r\nDISCID=a50e1d0c\r\nDTITLE=Some Artist / Some Album\r\nDYEAR=1999\r\nDGENRE=Rock\r\n'
        'TTITLE0=First\r\nTTITLE1=Second, a title that goes \r\nTTITLE1=on a second line\r\nTTITLE7=Far\r\nEXTD=\r\nPLAYORDER=\r\n.\r\n')


def discinfo():
    put('discinfo', 'exact.txt', '\x03200 rock a50e1d0c Some Artist / Some Album\r\n')
    put('discinfo', 'several.txt', '\x03210 Found exact matches, list follows (until terminating `.\')\r\nrock a50e1d0c A / B\r\nmisc a50e1d0c C / D\r\n.\r\n')
    put('discinfo', 'inexact.txt', '\x05211 close matches\nblues 1234abcd\n \n.\n')
    put('discinfo', 'no-match.txt', '\x01202 No match for disc ID a50e1d0c.\r\n')
    put('discinfo', 'read.txt', '\x0c210 rock a50e1d0c CD database entry follows (until terminating `.\')\r\n' + XMCD)
    put('discinfo', 'no-slash-1252.txt', b'\x02# xmcd\nDTITLE=Caf\xe9 only\nTTITLE0=\xe9\nTTITLE5=x\n')
    put('discinfo', 'error.txt', '\x00500 Command syntax error\r\n')


def tiny_png():
    import zlib
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = b''.join(b'\x00' + bytes([x * 60, y * 60, 128]) for y in range(2) for x in range(2))
    raw = b'\x00' + bytes([0, 0, 255, 255, 0, 0]) + b'\x00' + bytes([0, 255, 0, 255, 255, 255])
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 2, 2, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def tagged(ext, args, cover=True):
    with tempfile.TemporaryDirectory() as d:
        src, png, out = os.path.join(d, 'in.wav'), os.path.join(d, 'c.png'), os.path.join(d, 'out.' + ext)
        with open(src, 'wb') as f:
            f.write(wav(rate=8000, data=b''.join(struct.pack('<h', int(8000 * math.sin(i / 5))) for i in range(800))))
        with open(png, 'wb') as f:
            f.write(tiny_png())
        inputs = ['-i', src] + (['-i', png, '-map', '0', '-map', '1', '-c:v', 'copy', '-disposition:v', 'attached_pic'] if cover else [])
        meta = ['-metadata', 'title=Tone', '-metadata', 'artist=Nobody', '-metadata', 'comment=fuzz seed', '-metadata', 'date=2001']
        subprocess.run(['ffmpeg', '-v', 'error', '-y'] + inputs + meta + args + [out], check=True)
        with open(out, 'rb') as f:
            return f.read()


def tags():
    mp3 = tagged('mp3', ['-c:a', 'libmp3lame', '-b:a', '8k', '-id3v2_version', '3', '-write_id3v1', '1'])
    put('tags', 'cover.mp3', mp3)
    put('tags', 'cut-tag.mp3', mp3[:200])
    put('tags', 'cover.flac', tagged('flac', []))
    put('tags', 'comments.ogg', tagged('ogg', ['-c:a', 'libvorbis', '-q:a', '0'], cover=False))
    put('tags', 'cover.m4a', tagged('m4a', ['-c:a', 'aac', '-b:a', '16k']))
    put('tags', 'comments.wma', tagged('wma', ['-c:a', 'wmav2', '-b:a', '32k'], cover=False))
    put('tags', 'id3v1-only.mp3', b'\xff\xfb\x90\x00' + bytes(413) + b'TAG' + b'Title'.ljust(30, b'\x00') +
        b'Artist'.ljust(30, b'\x00') + b'Album'.ljust(30, b'\x00') + b'1999' + b'Comment'.ljust(28, b'\x00') + b'\x00\x05\x11')


def coverpicture():
    png = tiny_png()
    put('coverpicture', 'tiny.png', png)
    put('coverpicture', 'cut.png', png[:40])
    put('coverpicture', 'tiny.bmp', b'BM' + struct.pack('<IHHI', 62, 0, 0, 54) + struct.pack('<IiiHHIIiiII', 40, 1, 1, 1, 24, 0, 8, 0, 0, 0, 0) + b'\x00\x00\xff\x00')
    put('coverpicture', 'tiny.gif', b'GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;')
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, 'c.jpg')
        subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=red:s=8x8', '-frames:v', '1', out], check=True)
        with open(out, 'rb') as f:
            put('coverpicture', 'tiny.jpg', f.read())
    put('coverpicture', 'huge-size.png', png[:16] + struct.pack('>II', 0x7fffffff, 0x7fffffff) + png[24:])
    put('coverpicture', 'text.txt', 'not a picture\n')


if __name__ == '__main__':
    decoder()
    wavimage()
    genpresets()
    editorsettings()
    effectpreset()
    settingsjson()
    rtf()
    playlist()
    plenviclist()
    plenvicpresets()
    discinfo()
    tags()
    coverpicture()
