# Short names of the voices, as regular-expression rules: pattern=replacement.
# A pattern beginning with "@" is case-sensitive. Rules apply in file order.
\s*\(Great Britain\)= GB
\s*\(America\)= US
\s*\(Scotland\)= Scot
\s*\(Lancaster\)= Lanc
\s*\(West Midlands\)= WMids
\s*\(Received Pronunciation\)= RP
\s*\(Caribbean\)= Carib
^espeak-ng\s+=
