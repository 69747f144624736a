# blip at 10 and 52, the hum from 20, its volume down over 30 frames, the
# boom at 40 (the play waits for its end)
10 k=2c
20 k=2d
30-59 k=d0
40 k=1f,d0
52 k=2c,d0
