# four taps, F1 ends the road: the fall and its line, then RETRY
start=1700000001
5 k=2c
40 k=2c
200 k=2c
460 k=2c
462 k=2c
464 k=2c
466 k=2c
500 k=3b
850 k=2c
1300-1302 k=01
