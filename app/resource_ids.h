#ifndef COUNTDOWN_APP_RESOURCE_IDS_H
#define COUNTDOWN_APP_RESOURCE_IDS_H

// The numbers of the executable's resources, shared by the resource script and the
// code that loads them. Plain macros only: the resource compiler reads this file too.

// The icon group the shell and the main window show.
#define COUNTDOWN_ICON_GROUP_ID 1
// The group's one image. Images are numbered apart from groups, well clear of them.
#define COUNTDOWN_ICON_IMAGE_ID 30001

#endif  // COUNTDOWN_APP_RESOURCE_IDS_H
