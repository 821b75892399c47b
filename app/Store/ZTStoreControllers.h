#pragma once
// Makes the store's screens known by class name, so that the side-bar
// shell can make them without depending on the store.

void registerStoreControllers();
