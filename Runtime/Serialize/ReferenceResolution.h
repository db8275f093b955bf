// What the binary transfers need of the persistent manager: turning a file-relative reference
// (m_FileID, m_PathID) of the file being read or written into an instance id and back.
#pragma once

#include <cstdint>

int32_t SerializedReferenceToInstanceID(int32_t fileID, int32_t pathID);
void InstanceIDToSerializedReference(int32_t instanceID, int32_t& fileID, int32_t& pathID);
