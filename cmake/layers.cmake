# The bands of src/, bottom to top, and the links within a band that are
# allowed. The build holds every library to them (cmake/band_check.cmake):
#  - a library sits in the band of its folder (a folder's subfolders with a
#    CMakeLists.txt of their own belong to it);
#  - it may link any library of a band below its own, and the other libraries
#    of its own folder;
#  - a link to another folder of its own band only when PEL_SIDEWAYS_LINKS
#    lists it;
#  - no link to a band above.
# The configure step stops on any other link, naming it and the rule; a folder
# of src/ with a CMakeLists.txt that is in no band stops it too.
#
# A new library folder goes into the band whose libraries it serves and below
# the ones it uses. Something that two libraries of one band both need (a text,
# a hook, a value) goes down a band rather than becoming a sideways link.

set(PEL_BANDS log system runtime devices ui services shared logic screens shell)

# The platform: the small engine the app lives in.
set(PEL_BAND_log      platform/log)
set(PEL_BAND_system   platform/jobs platform/codec platform/storage platform/http)
set(PEL_BAND_runtime  platform/runtime)
set(PEL_BAND_devices  platform/input platform/render platform/physics platform/audio platform/video)
set(PEL_BAND_ui       platform/ui)
set(PEL_BAND_services platform/ads platform/share)
# What every component layer reads or shows: deployment values, shared panels.
set(PEL_BAND_shared   deployment panels)
# The app's logic: the scratch surface, the saved state, view aids, the ad
# controllers, registration, sharing, the player's own pictures.
set(PEL_BAND_logic    state engine pictures view ads net share)
# The screens' controllers.
set(PEL_BAND_screens  screens/scratch screens/gallery painter)
# The program.
set(PEL_BAND_shell    app)

# Links within one band: "<library> -> <library>: why".
set(PEL_SIDEWAYS_LINKS
  "pel_net -> pel_state: the registration run stamps its request with the time utilities"
  "pel_panels -> pel_deployment: the settings panel's auto-reveal follows the deployment until the player chooses"
  "pel_share -> pel_state: a shared picture is named after the selected picture and the local time"
)

include(${CMAKE_CURRENT_LIST_DIR}/band_check.cmake)
