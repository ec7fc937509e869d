#pragma once
// Registers the advertising components with the component registry.
namespace game {
void registerAdvertisingComponents();
}
