#!/usr/bin/env bash
# Copies the text fonts that the UI kit loads from the npm font packages into the folders here.
# The copies are committed; run this only to bring them back or to check them:
#
#     bash fetch_text_fonts.sh
#
# Each package tarball and each copied file is checked against its sha256 (also listed in
# ../README.md); a mismatch stops the script before anything is written.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# package@version  tarball sha256
packages=(
  "@expo-google-fonts/asap@0.4.3 4f5d180ac3e7264642fcbd21973781a81df2340873a01d0682039a933de4efec"
  "@expo-google-fonts/asap-condensed@0.4.1 4dd04dcdfcc2fa617346f9f7850e6bacf6b5aa14f7e7a04ff8b6a04c6760ed53"
  "@expo-google-fonts/jetbrains-mono@0.4.1 aead50085a2d56fffdac882c5945f9fc4e4785ccb5c8d6f1988f21faa1737c9a"
  "@expo-google-fonts/titillium-web@0.4.1 36c05e3070bc6b14437e68ff3c2525c6f45ed884d43471d3c940bede50fec7eb"
  "@expo-google-fonts/ubuntu-mono@0.4.1 07482e39c22e9041711b6c5717f6afffe8ddffcc0649e0f5fff781a13e17a9d6"
)

# package folder  file in the package  destination here (its sha256 is in SHA256SUMS)
files=(
  "asap 400Regular/Asap_400Regular.ttf asap/Asap-Regular.ttf"
  "asap 400Regular_Italic/Asap_400Regular_Italic.ttf asap/Asap-Italic.ttf"
  "asap 500Medium/Asap_500Medium.ttf asap/Asap-Medium.ttf"
  "asap 600SemiBold/Asap_600SemiBold.ttf asap/Asap-SemiBold.ttf"
  "asap 600SemiBold_Italic/Asap_600SemiBold_Italic.ttf asap/Asap-SemiBoldItalic.ttf"
  "asap-condensed 400Regular/AsapCondensed_400Regular.ttf asapcondensed/AsapCondensed-Regular.ttf"
  "asap-condensed 500Medium/AsapCondensed_500Medium.ttf asapcondensed/AsapCondensed-Medium.ttf"
  "jetbrains-mono 400Regular_Italic/JetBrainsMono_400Regular_Italic.ttf jetbrainsmono/JetBrainsMono-Italic.ttf"
  "jetbrains-mono 500Medium/JetBrainsMono_500Medium.ttf jetbrainsmono/JetBrainsMono-Medium.ttf"
  "jetbrains-mono 500Medium_Italic/JetBrainsMono_500Medium_Italic.ttf jetbrainsmono/JetBrainsMono-MediumItalic.ttf"
  "jetbrains-mono 800ExtraBold/JetBrainsMono_800ExtraBold.ttf jetbrainsmono/JetBrainsMono-ExtraBold.ttf"
  "titillium-web 400Regular/TitilliumWeb_400Regular.ttf titilliumweb/TitilliumWeb-Regular.ttf"
  "ubuntu-mono 700Bold/UbuntuMono_700Bold.ttf ubuntumono/UbuntuMono-Bold.ttf"
)

for entry in "${packages[@]}"; do
  read -r spec sum <<<"$entry"
  name=${spec%@*}; name=${name#@expo-google-fonts/}
  (cd "$work" && npm pack --silent "$spec" >/dev/null)
  tarball=$(ls "$work"/expo-google-fonts-"$name"-*.tgz)
  echo "$sum  $tarball" | sha256sum --check --quiet
  mkdir -p "$work/$name"
  tar xzf "$tarball" -C "$work/$name"
done

for entry in "${files[@]}"; do
  read -r name source destination <<<"$entry"
  expected=$(awk -v f="$destination" '$2 == f { print $1 }' "$here/SHA256SUMS")
  echo "$expected  $work/$name/package/$source" | sha256sum --check --quiet
done
for entry in "${files[@]}"; do
  read -r name source destination <<<"$entry"
  mkdir -p "$here/$(dirname "$destination")"
  cp "$work/$name/package/$source" "$here/$destination"
done
cp "$work/titillium-web/package/LICENSE_FONT" "$here/titilliumweb/OFL.txt"
cp "$work/ubuntu-mono/package/LICENSE_FONT" "$here/ubuntumono/UFL.txt"
