#pragma once

namespace crowd {

// Component types of workers, merchants and followers, by the type names scene files use.
void registerWorkerTypes();

}  // namespace crowd
