[playlist]
File2=/music/b.mp3
Title1=One
File1=../a.mp3
Length1=61.5
Length2=x
NumberOfEntries=2
