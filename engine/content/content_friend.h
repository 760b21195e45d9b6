#pragma once
// Lets a class's content registration (ENGINE_REGISTER_* in its .cpp) bind private fields:
//   class Gun : public engine::Component { ENGINE_CONTENT_FRIEND(Gun); float recoil = 1; };
// Light on purpose so component headers can include it without the JSON library.

namespace engine {
template <class T>
struct ContentRegistration;
}  // namespace engine

#define ENGINE_CONTENT_FRIEND(Type) friend struct ::engine::ContentRegistration<Type>
