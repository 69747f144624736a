# options: 640 x 480, 320 x 240, 640 x 480 again, SCORE RESET, EXIT, then Escape on the title
start=1700000001
5 k=2c
20 k=d0
30 k=2c
120 k=d0
130 k=d0
140 k=2c
160 k=c8
170 k=2c
190 k=d0
200 k=2c
220 k=d0
230 k=2c
250 k=d0
260 k=2c
400-402 k=01
