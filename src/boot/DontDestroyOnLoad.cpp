/*
 * On waking, asks the owner's world to keep the owner across scene loads.
 */
#include "boot/DontDestroyOnLoad.h"

#include "platform/core/World.h"

void DontDestroyOnLoad::Awake() { Owner()->GetWorld().DontDestroyOnLoad(Owner()); }
