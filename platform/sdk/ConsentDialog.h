#pragma once
// The consent form on screen: a short text, the privacy-policy link, Accept and Decline. It
// covers the game (nothing under it takes the pointer) until it is answered.
namespace fp {
class Engine;
}

namespace fp::sdk {

class ConsentService;

class ConsentDialog {
 public:
  static constexpr const char* kObjectName = "ConsentDialog";  ///< Root object of the form.
  /// Puts the form up in the active scene (once; a second call does nothing).
  static void open(Engine& engine, const ConsentService& service);
  /// Takes it down.
  static void close(Engine& engine);
};

}  // namespace fp::sdk
