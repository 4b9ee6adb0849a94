[Playlist]
File99999999999=/x.mp3
File-1=/y.mp3
File0 = /z.mp3
Title0=
