// The cell tests the bonus kinds combine from the field's answers. Each is false for -1.
#pragma once

class IBonusDataSource;

// A chip at rest that no ice holds.
bool IsBonusCellReady(const IBonusDataSource& field, int cell);
// Ready, and not a prize ball.
bool IsBonusCellReadyNotPrize(const IBonusDataSource& field, int cell);
// A chip that can be moved: available, not frozen, not locked.
bool IsBonusCellMovable(const IBonusDataSource& field, int cell);
