# What the first-visit sessions share (sourced): the hub's story on a first visit told to its end by taps decided
# from the game's log, for a script run by PlayAwaiting.py: each of the story's three lines tapped once the game
# logs it ("MenuScreen: story line N of 3"), then the story's end waited for ("MenuScreen: the story is over"):
# the hub takes taps meanwhile, which would open windows the story hides under. The dialogue box lies at (38, 150) of the UI, (606, 170)
# on the 1136 x 640 screen.
# Usage: first_visit_story <first touch id> (the lines' touches take the three ids from it).
first_visit_story() {
  local id="$1" words="" line
  for line in 1 2 3; do
    words="$words await:900:MenuScreen%3A%20story%20line%20$line%20of touch:began:$((id + line - 1)):606:170 ticks:2"
    words="$words touch:ended:$((id + line - 1)):606:170"
  done
  echo "$words await:900:MenuScreen%3A%20the%20story%20is%20over"
}
