// One integer result that a dialog or scene sets before it closes or stops and its
// owner reads (and may reset) afterwards.
#pragma once

namespace zant {

class AResultable {
public:
  void SetResult(int result) { _result = result; }
  int GetResult() const { return _result; }

private:
  int _result = 0;
};

}  // namespace zant
