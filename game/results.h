// The results tally's figures.
#pragma once

// The speed bonus earned by a "km" reading (the highest speed times ten).
int SpeedBonusFor(float maxSpeed10);
// The brake penalty: 2 per braking frame, 0 when the brake was never used.
int BrakePenalty();
// The final score of the run just ended: distance left, minus the speed bonus
// of this run's reading, plus the brake penalty. Lower is better.
int FinalScore();
