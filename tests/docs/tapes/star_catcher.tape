# start, then chase the stars
30 k=2c
60-100 k=cd
130-200 k=cb
230-260 k=cd
300-330 k=cb
