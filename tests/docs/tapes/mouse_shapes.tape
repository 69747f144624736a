# The pointer over the board at window scale 2 (a 640 x 480 client area): a
# left click at 40,40, the wheel up two steps and a left click at 150,60, a
# right button held at 210,150, a left click with the wheel down three steps
# at 100,190, then the pointer rests at 250,100.
1-9 m=80,80,640,480,0,0,0
10 m=80,80,640,480,0,1,0
11-19 m=300,120,640,480,0,0,0
20 m=300,120,640,480,0,0,2
21 m=300,120,640,480,0,1,0
22-29 m=420,300,640,480,0,0,0
30-31 m=420,300,640,480,2,0,0
32-39 m=420,300,640,480,0,0,0
40 m=200,380,640,480,0,1,-3
41-60 m=500,200,640,480,0,0,0
