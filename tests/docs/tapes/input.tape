# Z and left from frame 20, Space and the pad from 40
pads=1
20-39 k=2c,cb
40-60 k=2c,cb,39 p=1000,-1000,205
