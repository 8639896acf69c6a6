// The registry's factory of a control type. A class deriving from two controls' creators
// makes T::Create ambiguous, so registration always names GuiControlCreator<T>::Create.
#pragma once

namespace zant {

class AWidget;
class CXmlNode;
class IGuiEventReceiver;

template <class T>
class GuiControlCreator {
public:
  // The caller owns the answer.
  static AWidget* Create(const CXmlNode& node, IGuiEventReceiver* receiver) { return new T(node, receiver); }
};

}  // namespace zant
